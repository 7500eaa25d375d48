#include "engine/render/render_options.h"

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
  // Captions that name a steering key name the one the player chose.
  world.input().setKeyLabel(Key::A, window->steerKeyName(true));
  world.input().setKeyLabel(Key::D, window->steerKeyName(false));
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
