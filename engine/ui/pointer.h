#pragma once
// Pointer events and the interface that components implement to receive them. The UI module sends
// a pointer's down, up and click to the nearest object (from the hit graphic upwards) that handles
// presses, and its drags to the nearest one that handles drags; every handler on that object gets
// the event. Mouse and touch are the same pointer.

#include "engine/core/math.h"

namespace heft {

struct PointerEvent {
  int pointerId = 0;
  /// Where the pointer is now, and where it went down (drawable pixels, y down: the window's
  /// pointer position times the display's pixelScale).
  Vec2 position{0, 0};
  Vec2 pressPosition{0, 0};
  /// Movement since the last event of this pointer (drawable pixels, y down).
  Vec2 delta{0, 0};
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  /// Wants down, up and click.
  virtual bool handlesPress() const { return false; }
  /// Wants drags.
  virtual bool handlesDrag() const { return false; }
  /// Starts dragging at once instead of after the drag threshold (sliders).
  virtual bool dragsAtOnce() const { return false; }

  virtual void onPointerDown(const PointerEvent&) {}
  /// The pointer went up (wherever it is), or a drag of another object took it over.
  virtual void onPointerUp(const PointerEvent&) {}
  /// Up over the same object it went down on, with no drag of another object in between.
  virtual void onPointerClick(const PointerEvent&) {}
  virtual void onBeginDrag(const PointerEvent&) {}
  virtual void onDrag(const PointerEvent&) {}
  virtual void onEndDrag(const PointerEvent&) {}
};

}  // namespace heft
