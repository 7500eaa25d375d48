#pragma once
// Image tests draw into an offscreen window (a real X window when HEFT_TEST_VIDEO=x11), at a fixed
// size, with no vsync or frame pacing, so that a captured frame depends only on the scene.

#include <cstdlib>
#include <cstring>
#include <string>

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

}  // namespace heft::test
