#pragma once
// Tells the renderer which pixels the interface paints fully opaque, so the 3D frame behind an
// opaque panel (the weapon list, the shop, the settings) is not drawn.

namespace heft {
class RenderModule;
class UiModule;
}  // namespace heft

namespace heft::app {

/// From now on, every frame the renderer asks `ui` for its opaque cover before drawing.
void coverFrameWithInterface(RenderModule& render, UiModule& ui);

}  // namespace heft::app
