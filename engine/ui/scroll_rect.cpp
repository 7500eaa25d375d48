/*
 * Slides a content rectangle sideways in a viewport, moved by a drag, a scroll bar or a settling
 * animation. All three end in setNormalizedPosition, which keeps the place within 0 to 1. The
 * position is not stored but worked out from the content's transform each time. A drag records its
 * start, follows the pointer and on release picks a page; lateUpdate then does the settling and
 * brings the bar into step.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/smooth_damp.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"

namespace heft {

RectTransform* ScrollRect::view() const {
  if (RectTransform* v = viewport.get()) return v;
  return gameObject()->getComponent<RectTransform>();
}

// Content 3000 wide at scale 1 in a view of 1000 gives 2000. Zero or less means there is nothing
// to scroll, and callers test for that before dividing by it.
float ScrollRect::scrollableWidth() const {
  const RectTransform* c = content.get();
  const RectTransform* v = view();
  if (!c || !v) return 0;
  return c->rect().size.x * c->transform()->localScale().x - v->rect().size.x;
}

float ScrollRect::normalizedPosition() const {
  const RectTransform* c = content.get();
  const RectTransform* v = view();
  const float range = scrollableWidth();
  if (!c || !v || range <= 0) return 0;
  // The content's left edge in the viewport's units (content is a child of the viewport).
  const float left = c->transform()->localPosition().x + c->rect().min.x * c->transform()->localScale().x;
  // With the view's left edge at -500, the content's at -1500 and a range of 2000, this is 1000 /
  // 2000 = 0.5.
  return (v->rect().min.x - left) / range;
}

void ScrollRect::setNormalizedPosition(float n) {
  RectTransform* c = content.get();
  const float range = scrollableWidth();
  if (!c || range <= 0) return;
  n = glm::clamp(n, 0.f, 1.f);
  // A larger position moves the content left: going from 0.25 to 0.75 over a range of 2000 shifts
  // it by -1000.
  const float shift = (normalizedPosition() - n) * range;
  c->anchoredPosition.x += shift;
  // normalizedPosition reads localPosition, so it is moved too and the new place counts at once,
  // before the next layout.
  Vec3 p = c->transform()->localPosition();
  p.x += shift;
  c->transform()->setLocalPosition(p);
}

int ScrollRect::page() const {
  if (pageCount <= 1) return 0;
  return int(std::lround(glm::clamp(normalizedPosition(), 0.f, 1.f) * float(pageCount - 1)));
}

void ScrollRect::scrollToPage(int p) {
  if (pageCount <= 1) return;
  p = glm::clamp(p, 0, pageCount - 1);
  // With 5 pages, page 2 rests at 0.5. Only the target is set here; lateUpdate does the moving.
  target_ = float(p) / float(pageCount - 1);
  settling_ = true;
  velocity_ = 0;
}

void ScrollRect::onBeginDrag(const PointerEvent& e) {
  RectTransform* c = content.get();
  RectTransform* v = view();
  if (!c || !v) return;
  dragging_ = true;
  settling_ = false;
  // Drags are measured from this start, not summed up, so a finger that went past the end has to
  // come back as far before the content moves again.
  dragStartContentX_ = c->transform()->localPosition().x;
  dragStartLocalX_ = v->screenToLocal(e.position).x;
  dragStartPosition_ = normalizedPosition();
}

void ScrollRect::onDrag(const PointerEvent& e) {
  RectTransform* c = content.get();
  RectTransform* v = view();
  if (!dragging_ || !c || !v) return;
  const float range = scrollableWidth();
  if (range <= 0) return;
  const float wanted = dragStartContentX_ + (v->screenToLocal(e.position).x - dragStartLocalX_);
  const float now = c->transform()->localPosition().x;
  // Move to the wanted place, but no further than the list's ends.
  const float n = normalizedPosition() - (wanted - now) / range;
  setNormalizedPosition(n);
}

void ScrollRect::onEndDrag(const PointerEvent&) {
  dragging_ = false;
  if (pageCount <= 1) return;
  const float pageWidth = 1.f / float(pageCount - 1);
  const int from = int(std::lround(glm::clamp(dragStartPosition_, 0.f, 1.f) / pageWidth));
  // With 5 pages a page is 0.25 wide, so at a threshold of 0.1 a move beyond 0.025 turns it.
  // However long the drag, it turns one page at most, and scrollToPage clamps a step past either
  // end.
  const float moved = normalizedPosition() - dragStartPosition_;
  int to = from;
  if (moved > pageThreshold * pageWidth) to = from + 1;
  else if (moved < -pageThreshold * pageWidth) to = from - 1;
  scrollToPage(to);
}

void ScrollRect::lateUpdate() {
  // Nothing to keep in step before the list was laid out (or when it cannot scroll).
  const RectTransform* c = content.get();
  if (!c || !c->laidOut() || scrollableWidth() <= 0) return;
  // lastBarValue_ is -1 until the first sync below, so the bar's initial value does not move the
  // list.
  Scrollbar* bar = horizontalScrollbar.get();
  // Someone moved the scroll bar (a finger, or code): the content follows.
  if (bar && lastBarValue_ >= 0 && bar->value() != lastBarValue_ && !dragging_) setNormalizedPosition(bar->value());
  if (settling_ && !dragging_) {
    const float dt = time().unscaledDeltaTime;
    float n = smoothDamp(normalizedPosition(), target_, velocity_, smoothTime, dt);
    // Smoothing only creeps towards the target, so the last bit is jumped to let the settling end.
    if (std::abs(n - target_) < 1e-4f) {
      n = target_;
      settling_ = false;
      velocity_ = 0;
    }
    setNormalizedPosition(n);
  }
  if (bar) {
    bar->setValue(normalizedPosition());
    // Read back from the bar, because a value it altered would otherwise look like someone's move
    // in the next frame.
    lastBarValue_ = bar->value();
  }
}

}  // namespace heft
