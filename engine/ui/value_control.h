#pragma once
// ValueControl: the base of controls that hold one number chosen by pressing or dragging along
// their rectangle (Slider, Scrollbar). It keeps the value, tells wired calls and code listeners
// when it changes, and hands pointer positions to the control, which maps them onto its track.

#include <functional>
#include <vector>

#include "engine/assets/method_call.h"
#include "engine/core/math.h"
#include "engine/ui/selectable.h"

namespace heft {

class ValueControl : public Selectable {
 public:
  /// Not scaled while pressed: the pointer must map onto the track exactly.
  ValueControl() { pressedScale = 1; }
  /// Wired calls fired when the value changes (with their own stored argument).
  MethodCallList onValueChanged;

  float value() const { return value_; }
  /// Constrains the value as the control does, places its parts, tells listeners on change.
  void setValue(float v);
  /// Sets the value without telling listeners (scene loading, copies).
  void setValueWithoutNotify(float v);
  /// Adds a code listener that receives the new value.
  void addListener(std::function<void(float)> f) { listeners_.push_back(std::move(f)); }

  bool handlesDrag() const override { return true; }
  bool dragsAtOnce() const override { return true; }
  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onEnable() override;

 protected:
  /// The nearest value the control allows.
  virtual float constrain(float v) const = 0;
  /// Moves the handle (and fill) to the value.
  virtual void placeParts() = 0;
  /// Sets the value from a pointer at a window position.
  virtual void fromPointer(Vec2 windowPos) = 0;
  float value_ = 0;

 private:
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace heft
