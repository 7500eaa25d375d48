/*
 * Turns a value from 0 to 1 into the horizontal anchors of a handle, and a pointer's place on the
 * track back into a value.
 */
#include "engine/ui/scrollbar.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace heft {

float Scrollbar::constrain(float v) const { return glm::clamp(v, 0.f, 1.f); }

void Scrollbar::placeParts() {
  RectTransform* h = handleRect.get();
  if (!h) return;
  const float s = glm::clamp(size, 0.f, 1.f);
  // Size 0.2 at value 0.5 spans 0.4 to 0.6.
  h->anchorMin.x = value_ * (1.f - s);
  h->anchorMax.x = h->anchorMin.x + s;
}

void Scrollbar::fromPointer(Vec2 windowPos) {
  RectTransform* rt = gameObject()->getComponent<RectTransform>();
  if (!rt || rt->rect().size.x <= 0) return;
  // Staying below 1 keeps the track length, a divisor below, above zero.
  const float s = glm::clamp(size, 0.f, 0.999f);
  const float track = rt->rect().size.x * (1.f - s);
  const Vec2 local = rt->screenToLocal(windowPos);
  // The handle's centre follows the pointer.
  setValue((local.x - rt->rect().min.x - rt->rect().size.x * s * 0.5f) / track);
}

}  // namespace heft
