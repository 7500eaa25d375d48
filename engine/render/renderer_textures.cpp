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

namespace {

// The next smaller mip level of a w x h RGBA picture: each texel the mean of the 2 x 2 (at an odd
// edge, 1 x 2 or 2 x 1) texels it covers, as the GL's own mipmaps are made.
void halve(const uint8_t* in, int w, int h, std::vector<uint8_t>& out, int& ow, int& oh) {
  ow = std::max(1, w / 2);
  oh = std::max(1, h / 2);
  out.resize(size_t(ow) * size_t(oh) * 4);
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < ow; ++x) {
      const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
      const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int px, int py) { return int(in[(size_t(py) * size_t(w) + size_t(px)) * 4 + size_t(c)]); };
        out[(size_t(y) * size_t(ow) + size_t(x)) * 4 + size_t(c)] =
            uint8_t((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
      }
    }
}

}  // namespace

GLuint Renderer::makeTexture(int w, int h, const uint8_t* rgba, bool repeat) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The mip levels are made here: the software renderer's first glGenerateMipmap compiles a
  // path of its own, about 60 ms before the first frame.
  std::vector<uint8_t> level, next;
  const uint8_t* from = rgba;
  for (int lw = w, lh = h, n = 1; lw > 1 || lh > 1; ++n) {
    int nw = 0, nh = 0;
    halve(from, lw, lh, next, nw, nh);
    glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
    level.swap(next);
    from = level.data();
    lw = nw;
    lh = nh;
  }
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
