#pragma once
// Slider: a value between minValue and maxValue (whole numbers if asked) chosen by pressing or
// dragging along its rectangle, left to right. It places its fill (anchorMax.x) and its handle
// (both anchors' x) at the value's fraction.

#include <functional>
#include <vector>

#include "engine/assets/method_call.h"
#include "engine/ui/selectable.h"

namespace heft {

class RectTransform;

class Slider final : public Selectable {
 public:
  /// Not scaled while pressed: the pointer must map onto the track exactly.
  Slider() { pressedScale = 1; }
  /// The range of the value.
  float minValue = 0;
  float maxValue = 1;
  /// Rounds the value to integers.
  bool wholeNumbers = false;
  /// Stretched from the left to the value (its anchorMax.x follows).
  Ref<RectTransform> fillRect;
  /// Placed at the value (both anchors' x follow).
  Ref<RectTransform> handleRect;
  /// Wired calls fired when the value changes (with their own stored argument).
  MethodCallList onValueChanged;

  float value() const { return value_; }
  /// Clamps (and rounds for whole numbers), places fill and handle, tells listeners on change.
  void setValue(float v);
  /// Sets the value without telling listeners (scene loading, copies).
  void setValueWithoutNotify(float v);
  /// The value's fraction of the range, 0..1.
  float normalizedValue() const;
  void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }
  /// Adds a code listener that receives the new value.
  void addListener(std::function<void(float)> f) { listeners_.push_back(std::move(f)); }

  bool handlesDrag() const override { return true; }
  bool dragsAtOnce() const override { return true; }
  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onEnable() override;

 private:
  void fromPointer(Vec2 windowPos);
  void placeParts();
  float value_ = 0;
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace heft
