#include "engine/render/render_options.h"

#include <cstdio>

#include <epoxy/gl.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_module.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace heft {

bool parseShadowQuality(const std::string& name, ShadowQuality& out) {
  if (name == "low") out = ShadowQuality::Low;
  else if (name == "medium") out = ShadowQuality::Medium;
  else if (name == "high") out = ShadowQuality::High;
  else return false;
  return true;
}

bool parseRenderFlag(const std::vector<std::string>& args, size_t& i, RenderFlags& flags, std::string& error) {
  const std::string& a = args[i];
  RenderSettings& s = flags.settings;
  auto value = [&](std::string& out) {
    if (i + 1 >= args.size()) {
      error = a + " needs a value";
      return false;
    }
    out = args[++i];
    return true;
  };
  std::string v;
  if (a == "--headless") s.headless = true;
  else if (a == "--stats") s.stats = true;
  else if (a == "--fullscreen") s.fullscreen = true;
  else if (a == "--bench-render") flags.benchRender = true;
  else if (a == "--shadows") {
    if (value(v) && !parseShadowQuality(v, s.shadowQuality)) error = "--shadows takes low, medium or high, not '" + v + "'";
  }
  else if (a == "--screenshot") {
    if (value(v)) {
      if (v.empty()) error = "--screenshot needs a file name";
      s.screenshotPath = v;
    }
  } else if (a == "--frames") {
    if (value(v)) {
      int n = 0;
      char tail = 0;
      if (std::sscanf(v.c_str(), "%d%c", &n, &tail) != 1 || n < 1 || n > 1000000) error = "--frames wants a whole number >= 1, not '" + v + "'";
      else s.screenshotFrame = n;
    }
  } else if (a == "--size") {
    if (value(v)) {
      int w = 0, h = 0;
      char tail = 0;
      if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 16384 || h > 16384)
        error = "--size wants WIDTHxHEIGHT (16 to 16384 each), not '" + v + "'";
      else {
        s.width = w;
        s.height = h;
      }
    }
  } else {
    return false;
  }
  ++i;
  return true;
}

RenderModule* addRenderModule(World& world, const RenderSettings& settingsIn, std::string& error) {
  if (world.module<RenderModule>()) {
    error = "the world already has a renderer (add it before anything that draws or loads a scene)";
    return nullptr;
  }
  RenderSettings s = settingsIn;
  if (s.headless) {
    return &world.addModule<RenderModule>(s);
  }
  if (!s.screenshotPath.empty() || s.unpaced) {
    // A screenshot run renders as fast as it can and exits; a benchmark as fast as it can.
    s.vsync = false;
    s.frameRateTarget = 0;
  }
  std::unique_ptr<Window> window = Window::open(s, error);
  if (!window) return nullptr;
  std::unique_ptr<Renderer> renderer = Renderer::create(window->isGLES(), s.shadowQuality, s.shadowTaps, error);
  if (!renderer) {
    error = "cannot start the renderer: " + error;
    return nullptr;
  }
  log::info(std::string("GL: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  RenderModule& m = world.addModule<RenderModule>(s, std::move(window), std::move(renderer));
  m.refreshDisplay(world);  // the display is known before the first frame (scene layout may read it)
  return &m;
}

}  // namespace heft
