/*
 * Turns a pointer position into a fraction of the slider's rectangle, the fraction into a value,
 * and the value back into anchor positions for the fill and handle.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace heft {

float Slider::normalizedValue() const {
  return maxValue > minValue ? glm::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f) : 0.f;
}

float Slider::constrain(float v) const {
  // Sorted because clamp needs its lower bound first: with minValue 10 and maxValue 0, 12 becomes
  // 10.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = glm::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::placeParts() {
  const float t = normalizedValue();
  if (RectTransform* fill = fillRect.get()) fill->anchorMax.x = t;
  if (RectTransform* handle = handleRect.get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

void Slider::fromPointer(Vec2 windowPos) {
  RectTransform* rt = gameObject()->getComponent<RectTransform>();
  if (!rt || rt->rect().size.x <= 0) return;
  const Vec2 local = rt->screenToLocal(windowPos);
  setNormalizedValue(glm::clamp((local.x - rt->rect().min.x) / rt->rect().size.x, 0.f, 1.f));
}

}  // namespace heft
