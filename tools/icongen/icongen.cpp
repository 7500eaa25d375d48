// heft_icongen DIR: draws the game's desktop icon (a salami levered over a green block on a sky
// tile, in the game's palette) and writes heft_48.png, heft_128.png and heft_256.png into DIR.
// Each size is drawn on its own with 4x4 samples per pixel, so small icons stay crisp.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba hex(unsigned v, float a = 1) { return {float((v >> 16) & 255) / 255, float((v >> 8) & 255) / 255, float(v & 255) / 255, a}; }

// Signed distance to a rounded box centred at (cx, cy) with half size (hx, hy), turned by `angle`.
float roundedBox(float x, float y, float cx, float cy, float hx, float hy, float r, float angle = 0) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float px = std::fabs(c * (x - cx) + s * (y - cy)), py = std::fabs(-s * (x - cx) + c * (y - cy));
  const float qx = px - hx + r, qy = py - hy + r;
  return std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
}

// The icon's colour at a point of the unit square (y down).
Rgba sample(float x, float y) {
  Rgba out{0, 0, 0, 0};
  auto over = [&](Rgba c) {
    out.r = c.r * c.a + out.r * (1 - c.a);
    out.g = c.g * c.a + out.g * (1 - c.a);
    out.b = c.b * c.a + out.b * (1 - c.a);
    out.a = c.a + out.a * (1 - c.a);
  };
  if (roundedBox(x, y, 0.5f, 0.5f, 0.47f, 0.47f, 0.12f) > 0) return out;
  const Rgba top = hex(0x5AA9E6), horizon = hex(0xCFE8F7);
  const float t = std::clamp(y / 0.75f, 0.f, 1.f);
  over({top.r + (horizon.r - top.r) * t, top.g + (horizon.g - top.g) * t, top.b + (horizon.b - top.b) * t, 1});
  if (roundedBox(x, y, 0.5f, 0.86f, 0.6f, 0.16f, 0.02f) < 0) over(hex(0xB98A5C));  // dirt
  if (roundedBox(x, y, 0.5f, 0.73f, 0.6f, 0.04f, 0.02f) < 0) over(hex(0x7CC36A));  // grass
  const float angle = -0.7f;
  if (roundedBox(x, y, 0.52f, 0.45f, 0.33f, 0.105f, 0.1f, angle) < 0) {  // the salami
    over(hex(0xA3242C));
    const float dots[][2] = {{0.38f, 0.55f}, {0.5f, 0.44f}, {0.62f, 0.36f}, {0.45f, 0.5f}, {0.58f, 0.43f}, {0.68f, 0.31f}};
    for (const auto& d : dots)
      if (std::hypot(x - d[0], y - d[1]) < 0.018f) over(hex(0xF2D7C9));
  }
  if (roundedBox(x, y, 0.52f + 0.33f * std::cos(angle) - 0.01f, 0.45f + 0.33f * std::sin(angle) + 0.01f, 0.02f, 0.09f, 0.02f,
                 angle) < 0)
    over(hex(0xF2D7C9));  // the cut face
  return out;
}

bool write(const std::filesystem::path& file, int size) {
  std::vector<unsigned char> px(size_t(size) * size_t(size) * 4);
  constexpr int kSub = 4;
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sj = 0; sj < kSub; ++sj)
        for (int si = 0; si < kSub; ++si) {
          const Rgba c = sample((float(i) + (float(si) + 0.5f) / kSub) / float(size), (float(j) + (float(sj) + 0.5f) / kSub) / float(size));
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      unsigned char* p = &px[(size_t(j) * size_t(size) + size_t(i)) * 4];
      const float n = kSub * kSub;
      p[0] = a > 0 ? (unsigned char)std::lround(255 * r / a) : 0;
      p[1] = a > 0 ? (unsigned char)std::lround(255 * g / a) : 0;
      p[2] = a > 0 ? (unsigned char)std::lround(255 * b / a) : 0;
      p[3] = (unsigned char)std::lround(255 * a / n);
    }
  return stbi_write_png(file.c_str(), size, size, 4, px.data(), size * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: heft_icongen DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (int size : {48, 128, 256})
    if (!write(dir / ("heft_" + std::to_string(size) + ".png"), size)) {
      std::fprintf(stderr, "heft_icongen: cannot write into %s\n", dir.c_str());
      return 1;
    }
  return 0;
}
