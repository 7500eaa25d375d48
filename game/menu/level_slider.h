#pragma once
// The paging of the level list through its scroll bar (0 = first page, 1 = last page).
//  - levelSlider: `acount` pages at k / (acount - 1). A release settles one page on in the drag's
//    direction (any drag of more than 0.003 from the resting page), or back for a smaller one;
//    page buttons jump to a quarter of the bar (1..5 -> 0, 0.25, ..., 1).
//  - SliderControl: the same for exactly four pages at 0, 0.33, 0.66 and 1, with snapping zones
//    that depend on the current page.
// Both are told of touches by OnPointerDown / OnPointerUp (wired), and also by the list's
// ScrollRect when one is set: its drag starting and ending count as a touch and a release.

#include "engine/core/component.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"

namespace heft::game {

/// The scroll bar value a page button (1 to 5) jumps to; false for any other value.
bool pageButtonTarget(int value, float& target);

class levelSlider : public Behaviour {
 public:
  /// Smoothing time of the settling, seconds.
  static constexpr float SMOOTH_TIME = 0.1f;
  /// Page the list rests on; -1 until it has rested on one. Set only by page detection.
  float i = -1;
  /// Number of pages (scene value).
  float acount = 0;
  /// The list's scroll bar.
  Ref<Scrollbar> m_Scrollbar;
  /// Scroll bar value the list settles to.
  float mTargetValue = 0;
  /// True while settling.
  bool mNeedMove = false;
  /// Velocity state of the smoothing.
  float mMoveSpeed = 0;
  /// The list's ScrollRect (optional): its drags count as touch and release.
  Ref<ScrollRect> scrollRect;

  void update() override;
  /// The finger touched the list: it follows the finger.
  void OnPointerDown();
  /// The finger let go: settle on the next page, the previous one or back.
  void OnPointerUp();
  /// A page button, 1 to 5.
  void OnButtonClick(int value);
  /// Scroll bar value of page k.
  float pageValue(int k) const { return float(k) / (acount - 1); }

 private:
  bool wasDragging_ = false;
};

class SliderControl : public Behaviour {
 public:
  /// Smoothing time of the settling, seconds.
  static constexpr float SMOOTH_TIME = 0.2f;
  /// Page the list rests on (0..3); -1 until it has rested on one.
  int i = -1;
  /// The list's scroll bar.
  Ref<Scrollbar> m_Scrollbar;
  /// Scroll bar value the list settles to.
  float mTargetValue = 0;
  /// True while settling.
  bool mNeedMove = false;
  /// Velocity state of the smoothing.
  float mMoveSpeed = 0;
  /// The list's ScrollRect (optional): its drags count as touch and release.
  Ref<ScrollRect> scrollRect;

  void update() override;
  /// The finger touched the list: it follows the finger.
  void OnPointerDown();
  /// The finger let go: settle on a page chosen by the zones of the current page.
  void OnPointerUp();
  /// A page button, 1 to 5.
  void OnButtonClick(int value);

 private:
  bool wasDragging_ = false;
};

}  // namespace heft::game
