// Sprites and particles: camera-facing (or placed) quads streamed into one buffer each frame,
// drawn back to front after the transparent meshes.
#include "engine/render/renderer.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_renderer.h"

namespace heft {

// Gathers sprites and particles into one vertex list, with a batch for each sprite or emitter
// recording its texture, blend mode, distance and range of quads. The batches are then sorted and
// drawn from a single upload, so sorting moves the small records and leaves the vertices where
// they are. Set-up records the vertex layout and the index buffer in the vertex array, which
// drawing relies on when it binds only that array.
void Renderer::setUpQuads() {
  // Sprites and particles: one stream of quads (4 vertices, 6 indices each).
  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadBuffer_);
  glGenBuffers(1, &quadIndexBuffer_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), (void*)offsetof(QuadVertex, position));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), (void*)offsetof(QuadVertex, uv));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), (void*)offsetof(QuadVertex, color));
}

// Blending and depth state are not switched on or off here, so the caller must have blending
// enabled. The lists are members, cleared at each call.
void Renderer::drawQuads(RenderModule& m, const Camera& cam, const Mat4& viewProj, const Vec3& camPos, FrameStats& stats) {
  quads_.clear();
  quadBatches_.clear();
  const Transform* ct = cam.transform();
  const Vec3 right = ct->right(), up = ct->up();
  // The axes are half extents from the centre. Corners run round the quad from (0, 0), the order
  // the index pattern below expects.
  auto push = [&](const Vec3& c, const Vec3& ax, const Vec3& ay, const Vec4& color) {
    quads_.push_back({c - ax - ay, {0, 0}, color});
    quads_.push_back({c + ax - ay, {1, 0}, color});
    quads_.push_back({c + ax + ay, {1, 1}, color});
    quads_.push_back({c - ax + ay, {0, 1}, color});
  };
  for (SpriteRenderer* s : m.sprites.items()) {
    if (s->isDestroyed() || !cam.drawsLayer(s->gameObject()->layer()) || s->color.a <= 0) continue;
    const Transform* t = s->transform();
    const Vec3 c = t->position();
    Vec3 ax, ay;
    const Vec3 scale = t->lossyScale();
    if (s->billboard) {
      // A billboard takes the camera's axes and ignores its object's rotation, but keeps its
      // scale.
      ax = right * (s->size.x * 0.5f * scale.x);
      ay = up * (s->size.y * 0.5f * scale.y);
    } else {
      const Quat q = t->rotation();
      ax = q * Vec3(s->size.x * 0.5f * scale.x, 0, 0);
      ay = q * Vec3(0, s->size.y * 0.5f * scale.y, 0);
    }
    // The first quad's number must be read before the push adds to the list. A texture lookup may
    // load and bind a picture, which does no harm here because the drawing loop binds its own.
    QuadBatch b{textureFor(s->sprite), false, glm::length(c - camPos), uint32_t(quads_.size() / 4), 1};
    push(c, ax, ay, s->color.vec());
    quadBatches_.push_back(b);
  }
  for (ParticleEmitter* e : m.emitters.items()) {
    if (e->isDestroyed() || !cam.drawsLayer(e->gameObject()->layer()) || e->particles().empty()) continue;
    // World-space particles already hold world positions; the others follow the emitter's
    // transform. Their size is not scaled by it in either case.
    const Mat4 toWorld = e->worldSpace ? Mat4(1) : e->transform()->localToWorldMatrix();
    // An emitter is sorted as a whole by its own position, and its particles are drawn in list
    // order.
    QuadBatch b{textureFor(e->sprite), e->additive, glm::length(e->transform()->position() - camPos),
                uint32_t(quads_.size() / 4), 0};
    for (const Particle& p : e->particles()) {
      const float t = std::clamp(p.age / std::max(p.lifetime, 1e-4f), 0.f, 1.f);
      // Half the width: shrinking from 2 to 0, a quarter through its life, gives 1.5 * 0.5 = 0.75.
      // The lower bound on lifetime above avoids dividing by zero.
      const float size = (e->startSize + (e->endSize - e->startSize) * t) * 0.5f;
      const Color col = lerp(e->startColor, e->endColor, t);
      push(Vec3(toWorld * Vec4(p.position, 1)), right * size, up * size, col.vec());
      b.count++;
    }
    quadBatches_.push_back(b);
  }
  if (quadBatches_.empty()) return;
  std::sort(quadBatches_.begin(), quadBatches_.end(), [](const QuadBatch& a, const QuadBatch& b) { return a.depth > b.depth; });

  const size_t quadCount = quads_.size() / 4;
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads_.size() * sizeof(QuadVertex)), quads_.data(), GL_STREAM_DRAW);
  // The indices depend only on the quad's number, so they are rebuilt only on growth. Doubling
  // keeps that rare: with room for 100, a frame of 150 makes room for 200.
  if (quadCount > quadCapacity_) {
    quadCapacity_ = std::max(quadCount, quadCapacity_ * 2);
    std::vector<uint32_t> idx(quadCapacity_ * 6);
    for (uint32_t q = 0; q < quadCapacity_; ++q) {
      const uint32_t v = q * 4;
      // Quad 2 starts at vertex 8 and gives triangles 8, 9, 10 and 8, 10, 11.
      const uint32_t tri[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
      std::copy(tri, tri + 6, idx.begin() + long(q) * 6);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
  }
  // Placed sprites can be seen from behind, and a negative scale flips the winding.
  glDisable(GL_CULL_FACE);
  glUseProgram(sprite_.id);
  glUniformMatrix4fv(sprite_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(sprite_.cameraPos, 1, glm::value_ptr(camPos));
  glUniform2fv(sprite_.fogRange, 1, glm::value_ptr(lighting_.fogStartScale));
  glUniform3fv(sprite_.fogColor, 1, glm::value_ptr(lighting_.fogDisplay));
  glUniform1i(sprite_.texture, 1);
  glActiveTexture(GL_TEXTURE1);
  for (const QuadBatch& b : quadBatches_) {
    if (b.count == 0) continue;
    glBindTexture(GL_TEXTURE_2D, b.texture);
    // Additive batches add to what is behind them; the others cover it by their alpha.
    glBlendFunc(GL_SRC_ALPHA, b.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glUniform1f(sprite_.additive, b.additive ? 1.f : 0.f);
    // The last argument is a byte offset into the indices: a batch starting at quad 3 begins at 3
    // * 6 * 4 = 72.
    glDrawElements(GL_TRIANGLES, GLsizei(b.count * 6), GL_UNSIGNED_INT, (void*)(size_t(b.first) * 6 * sizeof(uint32_t)));
    stats.drawCalls++;
    stats.triangles += int(b.count * 2);
  }
  glBindVertexArray(0);
}

}  // namespace heft
