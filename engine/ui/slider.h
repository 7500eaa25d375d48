#pragma once
// Slider: a value between minValue and maxValue (whole numbers if asked) chosen by pressing or
// dragging along its rectangle, left to right. It places its fill (anchorMax.x) and its handle
// (both anchors' x) at the value's fraction.

#include "engine/ui/value_control.h"

namespace heft {

class RectTransform;

class Slider final : public ValueControl {
 public:
  /// The range of the value.
  float minValue = 0;
  float maxValue = 1;
  /// Rounds the value to integers.
  bool wholeNumbers = false;
  /// Stretched from the left to the value (its anchorMax.x follows).
  Ref<RectTransform> fillRect;
  /// Placed at the value (both anchors' x follow).
  Ref<RectTransform> handleRect;
  /// The value's fraction of the range, 0..1.
  float normalizedValue() const;
  void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }

 protected:
  float constrain(float v) const override;
  void placeParts() override;
  void fromPointer(Vec2 windowPos) override;
};

}  // namespace heft
