#pragma once
// Starting the renderer from settings (the app reads the command line and the preferences into
// RenderSettings), and the shadow quality's names.

#include <string>

#include "engine/render/render_settings.h"

namespace heft {

class World;
class RenderModule;

/// "low", "medium" or "high" into `out`; false (out untouched) for anything else.
bool parseShadowQuality(const std::string& name, ShadowQuality& out);

/// Creates the renderer (window and GL context, or headless) and adds it to the world. Add it
/// before the interface module, so the interface draws on top. Returns nullptr with a one-line
/// `error` when no window or GL context can be had (the app prints it and exits non-zero).
RenderModule* addRenderModule(World& world, const RenderSettings& settings, std::string& error);

}  // namespace heft
