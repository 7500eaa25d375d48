// The shadow pass: the casters' depth from the light, the still ones kept in a map of their own.
#include "engine/render/renderer.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/gl/gpu_mesh.h"

namespace heft {

bool Renderer::makeShadowTarget(GLuint& texture, GLuint& fbo, int size) {
  if (!texture) glGenTextures(1, &texture);
  if (!fbo) glGenFramebuffers(1, &fbo);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

void Renderer::drawShadowMap(const Camera* main, FrameStats& stats) {
  // Casters in the light's view of what the camera sees, split into those that stay put (drawn
  // into a map kept from frame to frame) and those that move (drawn over a copy of it).
  order_.clear();
  dynamicCasters_.clear();
  const Frustum f(lightViewProj_);
  uint64_t key = 1469598103934665603ull;  // FNV-1a over the light's view and the still casters
  auto mix = [&key](const void* data, size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) key = (key ^ b[i]) * 1099511628211ull;
  };
  mix(glm::value_ptr(lightViewProj_), sizeof(Mat4));
  mix(&shadowSize_, sizeof shadowSize_);
  for (uint32_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (!it.castShadows || it.transparent || !main->drawsLayer(it.layer) || (cull_ && !f.sees(it.center, it.radius))) continue;
    if (it.still && cacheShadows_) {
      order_.push_back(i);
      mix(&it.gpu, sizeof it.gpu);
      mix(it.instance.model, sizeof it.instance.model);
    } else {
      dynamicCasters_.push_back(i);
    }
  }
  stats.shadowCasters = int(order_.size() + dynamicCasters_.size());
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glUseProgram(depth_.id);
  glUniformMatrix4fv(depth_.viewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj_));
  // Back faces into the map: a surface never shadows itself, and thin acne goes away.
  glCullFace(GL_FRONT);
  if (!cacheShadows_) staticKey_ = 0;  // drawn afresh below; the kept map is stale from now on
  else if (key != staticKey_) {
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) { return items_[a].key < items_[b].key; });
    glBindFramebuffer(GL_FRAMEBUFFER, staticFbo_);
    glClear(GL_DEPTH_BUFFER_BIT);
    drawItems(order_, true, stats);
    staticKey_ = key;
  }
  shadowSample_ = staticTexture_;
  if (!dynamicCasters_.empty() || !cacheShadows_) {
    std::sort(dynamicCasters_.begin(), dynamicCasters_.end(), [&](uint32_t a, uint32_t b) { return items_[a].key < items_[b].key; });
    if (cacheShadows_) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, staticFbo_);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
      glBlitFramebuffer(0, 0, shadowSize_, shadowSize_, 0, 0, shadowSize_, shadowSize_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    drawItems(dynamicCasters_, true, stats);
    shadowSample_ = shadowTexture_;
  }
  glCullFace(GL_BACK);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace heft
