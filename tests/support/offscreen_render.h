#pragma once
// Image tests draw into an offscreen window (a real X window when HEFT_TEST_VIDEO=x11), at a fixed
// size, with no vsync or frame pacing, so that a captured frame depends only on the scene; frames
// are compared by the share of pixels that differ.

#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/render_module.h"
#include "engine/render/render_options.h"

namespace heft::test {

/// Chooses the offscreen video driver unless HEFT_TEST_VIDEO=x11 asks for a window.
inline void useOffscreenVideo() {
  const char* want = std::getenv("HEFT_TEST_VIDEO");
  if (!(want && std::strcmp(want, "x11") == 0)) setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

/// Adds a renderer of `width` × `height` to `world` drawing as fast as it can (shadow comparisons
/// per pixel `shadowTaps`, 0 for the default). Nullptr with `error` when no window can be opened.
inline RenderModule* addTestRenderModule(World& world, int width, int height, std::string& error, int shadowTaps = 0) {
  RenderSettings s;
  s.width = width;
  s.height = height;
  s.vsync = false;
  s.frameRateTarget = 0;
  s.shadowTaps = shadowTaps;
  return addRenderModule(world, s, error);
}

/// The share of the pixels of `a` (width × height) that differ from `b` by more than `levels` in
/// some colour channel; images of different sizes also fail the calling test.
inline double differingShare(const FrameImage& a, const FrameImage& b, int width, int height, int levels = 6) {
  EXPECT_EQ(a.rgba.size(), b.rgba.size());
  size_t differ = 0;
  for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c)
      if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > levels) {
        ++differ;
        break;
      }
  return double(differ) / double(width * height);
}

}  // namespace heft::test
