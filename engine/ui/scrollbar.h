#pragma once
// Scrollbar: a horizontal value 0..1 with a handle of `size` (fraction of the track). Pressing or
// dragging along the track moves the value; code (or a scroll rect) may set it.

#include "engine/ui/value_control.h"

namespace heft {

class RectTransform;

class Scrollbar final : public ValueControl {
 public:
  /// Handle length as a fraction of the track.
  float size = 0.2f;
  /// Placed over the value's part of the track (its anchors' x follow).
  Ref<RectTransform> handleRect;

 protected:
  float constrain(float v) const override;
  void placeParts() override;
  void fromPointer(Vec2 windowPos) override;
};

}  // namespace heft
