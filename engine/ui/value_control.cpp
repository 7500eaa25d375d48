/*
 * Stores a number as the subclass constrains it, moves the parts to match, then tells listeners;
 * presses and drags reach the subclass only while the control is interactable.
 */
#include "engine/ui/value_control.h"

namespace heft {

void ValueControl::setValueWithoutNotify(float v) {
  value_ = constrain(v);
  placeParts();
}

void ValueControl::setValue(float v) {
  const float before = value_;
  setValueWithoutNotify(v);
  // Compared after constraining, so a request limited to the current value notifies nobody.
  if (value_ == before) return;
  onValueChanged.invoke();
  const auto copy = listeners_;  // a listener may add listeners
  for (const auto& f : copy) f(value_);
}

void ValueControl::onEnable() {
  Selectable::onEnable();
  placeParts();
}

void ValueControl::onPointerDown(const PointerEvent& e) {
  Selectable::onPointerDown(e);
  if (isInteractable()) fromPointer(e.position);
}

void ValueControl::onDrag(const PointerEvent& e) {
  if (isInteractable()) fromPointer(e.position);
}

}  // namespace heft
