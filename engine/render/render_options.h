#pragma once
// The renderer's command-line flags, and the one call the app makes to start the renderer.
//
//   --headless            no window, nothing drawn
//   --screenshot FILE     write frame N as PNG and exit 0 (implies no vsync, no frame cap)
//   --frames N            which frame the screenshot is (default 60)
//   --size WxH            window size (default 1280x720)
//   --stats               frame-time overlay
//   --fullscreen          start fullscreen (F11 or Alt+Enter toggles)
//   --bench-render        the renderer benchmark (see render_bench.h); the app checks the flag

#include <string>
#include <vector>

#include "engine/render/render_settings.h"

namespace heft {

class World;
class RenderModule;

/// What the renderer's flags asked for besides the settings.
struct RenderFlags {
  RenderSettings settings;
  bool benchRender = false;
};

/// If args[i] is one of the renderer's flags, applies it (and its value), moves i past it and
/// returns true; sets `error` when its value is missing or malformed. Other flags: false.
/// "low", "medium" or "high" into `out`; false (out untouched) for anything else.
bool parseShadowQuality(const std::string& name, ShadowQuality& out);
bool parseRenderFlag(const std::vector<std::string>& args, size_t& i, RenderFlags& flags, std::string& error);

/// Creates the renderer (window and GL context, or headless) and adds it to the world. Add it
/// before the interface module, so the interface draws on top. Returns nullptr with a one-line
/// `error` when no window or GL context can be had (the app prints it and exits non-zero).
RenderModule* addRenderModule(World& world, const RenderSettings& settings, std::string& error);

}  // namespace heft
