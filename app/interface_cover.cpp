/*
 * Registers a callback that turns the interface's opaque rectangles into pixel rectangles, reusing
 * one buffer between calls; it holds `ui` by reference, so `ui` must outlive its use.
 */
#include "app/interface_cover.h"

#include <vector>

#include "engine/render/render_module.h"
#include "engine/ui/ui_module.h"

namespace heft::app {

void coverFrameWithInterface(RenderModule& render, UiModule& ui) {
  render.setCoverSource([&ui, rects = std::vector<Rect>()](int, int, std::vector<PixelRect>& out) mutable {
    rects.clear();
    ui.opaqueCover(rects);
    // The cover's rectangles hold whole pixels already.
    for (const Rect& r : rects) out.push_back({int(r.min.x), int(r.min.y), int(r.size.x), int(r.size.y)});
  });
}

}  // namespace heft::app
