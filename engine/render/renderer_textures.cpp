// The renderer's texture cache: pictures by asset path, loaded once, and the built-in ones.
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <stb_image.h>

#include "engine/assets/asset_paths.h"
#include "engine/core/log.h"

namespace heft {

GLuint Renderer::makeTexture(int w, int h, const uint8_t* rgba, bool repeat) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return t;
}

GLuint Renderer::textureFor(const std::string& name) {
  if (name.empty()) return white_;
  if (name == "circle") return circle_;
  if (name == "glow") return glow_;
  if (name == "ring") return ring_;
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  int w = 0, h = 0, n = 0;
  const std::string file = assets::path(name).string();
  uint8_t* data = stbi_load(file.c_str(), &w, &h, &n, 4);
  GLuint id = white_;
  if (!data) {
    log::error("texture '" + name + "': cannot read " + file + " (" + (stbi_failure_reason() ? stbi_failure_reason() : "?") + ")");
  } else {
    // Files list rows from the top; texture coordinate v = 0 is the bottom.
    const size_t row = size_t(w) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < h / 2; ++y) {
      std::memcpy(tmp.data(), data + size_t(y) * row, row);
      std::memcpy(data + size_t(y) * row, data + size_t(h - 1 - y) * row, row);
      std::memcpy(data + size_t(h - 1 - y) * row, tmp.data(), row);
    }
    id = makeTexture(w, h, data, true);
    stbi_image_free(data);
  }
  textures_[name] = id;  // a missing picture is reported once and drawn white
  return id;
}

void Renderer::makeBuiltInTextures() {
  // Built-in pictures: white, a disc, a soft glow and a ring (white, shaped by alpha).
  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = makeTexture(1, 1, white, true);
  constexpr int S = 64;
  std::vector<uint8_t> disc(S * S * 4), glow(S * S * 4), ring(S * S * 4);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      float dx = (float(x) + 0.5f) / S * 2 - 1, dy = (float(y) + 0.5f) / S * 2 - 1;
      float d = std::sqrt(dx * dx + dy * dy);
      size_t i = size_t(y * S + x) * 4;
      for (auto* img : {&disc, &glow, &ring}) std::fill_n(img->begin() + long(i), 3, uint8_t(255));
      disc[i + 3] = uint8_t(std::clamp((1 - d) * S * 0.5f, 0.f, 1.f) * 255);
      float g = std::clamp(1 - d, 0.f, 1.f);
      glow[i + 3] = uint8_t(g * g * 255);
      ring[i + 3] = uint8_t(std::clamp(1 - std::fabs(d - 0.8f) * 8, 0.f, 1.f) * 255);
    }
  circle_ = makeTexture(S, S, disc.data(), false);
  glow_ = makeTexture(S, S, glow.data(), false);
  ring_ = makeTexture(S, S, ring.data(), false);
}

}  // namespace heft
