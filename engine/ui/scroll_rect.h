#pragma once
// ScrollRect: a horizontal list that a finger drags. `content` (a child of `viewport`, usually
// wider than it) slides left and right; its place is the normalized position 0 (left end) to 1
// (right end), kept in step with an optional scroll bar both ways. With `pageCount` > 1 the list
// is paged: on release it settles by smooth-damp (real time) on the next page in the drag's
// direction, or back on its page for a drag shorter than `pageThreshold` of a page.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer.h"

namespace heft {

class RectTransform;
class Scrollbar;

class ScrollRect final : public Behaviour, public PointerHandler {
 public:
  /// What slides: a child of the viewport, usually wider than it.
  Ref<RectTransform> content;
  /// The visible window (this object's rectangle when empty).
  Ref<RectTransform> viewport;
  /// Kept in step with the list's position, both ways.
  Ref<Scrollbar> horizontalScrollbar;
  /// Pages for snapping; 0 or 1 for a free list.
  int pageCount = 0;
  /// Smoothing time of the settling, in seconds.
  float smoothTime = 0.1f;
  /// Part of a page a drag must cover to turn the page.
  float pageThreshold = 0.1f;

  /// 0 when the content's left edge is at the viewport's, 1 when the right edges meet.
  float normalizedPosition() const;
  void setNormalizedPosition(float v);
  /// The page nearest to the current position (0 without paging).
  int page() const;
  /// Starts settling on a page.
  void scrollToPage(int page);
  /// True while settling.
  bool isSettling() const { return settling_; }
  bool isDragging() const { return dragging_; }

  bool handlesDrag() const override { return true; }
  void onBeginDrag(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onEndDrag(const PointerEvent& e) override;
  void lateUpdate() override;

 private:
  RectTransform* view() const;
  float scrollableWidth() const;
  float target_ = 0;
  float velocity_ = 0;
  bool settling_ = false;
  bool dragging_ = false;
  float dragStartContentX_ = 0;
  float dragStartLocalX_ = 0;
  float dragStartPosition_ = 0;
  float lastBarValue_ = -1;
};

}  // namespace heft
