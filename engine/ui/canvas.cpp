/*
 * Registers the canvas with the UI module while enabled and computes its scale for a window.
 */
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/ui/ui_module.h"

namespace heft {

float Canvas::scaleFor(Vec2 window) const {
  if (window.x <= 0 || window.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.f;
  const float lw = std::log2(window.x / referenceResolution.x);
  const float lh = std::log2(window.y / referenceResolution.y);
  // With twice the reference width and equal height, lw is 1 and lh 0, so halfway gives 2^0.5,
  // about 1.41.
  return std::exp2(lw + (lh - lw) * glm::clamp(matchWidthOrHeight, 0.f, 1.f));
}

void Canvas::onEnable() { UiModule::of(world()).addCanvas(*this); }
void Canvas::onDisable() {
  if (auto* m = world().module<UiModule>()) m->removeCanvas(*this);
}

}  // namespace heft
