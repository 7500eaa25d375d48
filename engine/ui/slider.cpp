#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace heft {

float Slider::normalizedValue() const {
  return maxValue > minValue ? glm::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f) : 0.f;
}

void Slider::setValueWithoutNotify(float v) {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = glm::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  value_ = v;
  placeParts();
}

void Slider::setValue(float v) {
  const float before = value_;
  setValueWithoutNotify(v);
  if (value_ == before) return;
  onValueChanged.invoke();
  const auto copy = listeners_;
  for (const auto& f : copy) f(value_);
}

void Slider::placeParts() {
  const float t = normalizedValue();
  if (RectTransform* fill = fillRect.get()) fill->anchorMax.x = t;
  if (RectTransform* handle = handleRect.get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

void Slider::onEnable() {
  Selectable::onEnable();
  placeParts();
}

void Slider::fromPointer(Vec2 windowPos) {
  RectTransform* rt = gameObject()->getComponent<RectTransform>();
  if (!rt || rt->rect().size.x <= 0) return;
  const Vec2 local = rt->screenToLocal(windowPos);
  setNormalizedValue(glm::clamp((local.x - rt->rect().min.x) / rt->rect().size.x, 0.f, 1.f));
}

void Slider::onPointerDown(const PointerEvent& e) {
  Selectable::onPointerDown(e);
  if (isInteractable()) fromPointer(e.position);
}

void Slider::onDrag(const PointerEvent& e) {
  if (isInteractable()) fromPointer(e.position);
}

}  // namespace heft
