#pragma once
// Scrollbar: a horizontal value 0..1 with a handle of `size` (fraction of the track). Pressing or
// dragging along the track moves the value; code (or a scroll rect) may set it.

#include <functional>
#include <vector>

#include "engine/assets/method_call.h"
#include "engine/ui/selectable.h"

namespace heft {

class RectTransform;

class Scrollbar final : public Selectable {
 public:
  /// Not scaled while pressed: the pointer must map onto the track exactly.
  Scrollbar() { pressedScale = 1; }
  /// Handle length as a fraction of the track.
  float size = 0.2f;
  /// Placed over the value's part of the track (its anchors' x follow).
  Ref<RectTransform> handleRect;
  /// Wired calls fired when the value changes.
  MethodCallList onValueChanged;

  float value() const { return value_; }
  /// Clamps to 0..1, places the handle, tells listeners on change.
  void setValue(float v);
  /// Sets the value without telling listeners (scene loading, copies).
  void setValueWithoutNotify(float v);
  void addListener(std::function<void(float)> f) { listeners_.push_back(std::move(f)); }

  bool handlesDrag() const override { return true; }
  bool dragsAtOnce() const override { return true; }
  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onEnable() override;

 private:
  void fromPointer(Vec2 windowPos);
  void placeHandle();
  float value_ = 0;
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace heft
