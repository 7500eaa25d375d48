/*
 * Brings a scroll bar to rest on a page after a touch ends or a page button is pressed. A release
 * or button only sets mTargetValue and mNeedMove; update then carries the bar there frame by frame
 * through settle, and notes in i the page it comes near. The next release reads i to choose
 * between moving on and going back.
 */
#include "game/menu/level_slider.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/tween/smooth_damp.h"

namespace heft::game {
namespace {

// One frame of settling; true when it arrived (the frame's work then ends there).
bool settle(Scrollbar& bar, float target, bool& needMove, float& speed, float smoothTime, float dt) {
  // speed must be the same variable from frame to frame, because smoothDamp keeps its velocity
  // there. The snap within 0.01 ends an approach that would otherwise creep ever closer.
  const float v = bar.value();
  if (std::abs(v - target) < 0.01f) {
    bar.setValue(target);
    needMove = false;
    return true;
  }
  bar.setValue(smoothDamp(v, target, speed, smoothTime, dt));
  return false;
}

// A ScrollRect's drag starting or ending, as a touch and a release.
template <class Slider>
void followDrag(Slider& s, bool& wasDragging) {
  const ScrollRect* rect = s.scrollRect.get();
  const bool dragging = rect && rect->isDragging();
  if (dragging && !wasDragging) s.OnPointerDown();
  if (!dragging && wasDragging) s.OnPointerUp();
  wasDragging = dragging;
}

}  // namespace

bool pageButtonTarget(int value, float& target) {
  if (value < 1 || value > 5) return false;
  target = float(value - 1) * 0.25f;
  return true;
}

// --- levelSlider -----------------------------------------------------------------------------

void levelSlider::update() {
  // Comes first, so a release starts settling in this same frame, using the page found in earlier
  // ones.
  followDrag(*this, wasDragging_);
  Scrollbar* bar = m_Scrollbar.get();
  if (!bar) return;
  if (mNeedMove && settle(*bar, mTargetValue, mNeedMove, mMoveSpeed, SMOOTH_TIME, time().deltaTime)) return;
  // With one page (or none) there is no page position to rest on.
  if (acount < 2) return;
  // Runs during a drag too, so i is the last page the bar was seen within 0.005 of, which need not
  // be where the drag began.
  const float v = bar->value();
  for (int k = 0; k <= int(acount) - 1; ++k)
    if (std::abs(v - pageValue(k)) < 0.005f) i = float(k);
}

void levelSlider::OnPointerDown() { mNeedMove = false; }

void levelSlider::OnPointerUp() {
  const float v = m_Scrollbar ? m_Scrollbar->value() : 0.f;
  if (i == -1) {
    mTargetValue = v <= 0.13f ? 0.f : v <= 0.5f ? 0.33f : v <= 0.87f ? 0.66f : 1.f;
  } else if (acount >= 2) {
    for (int k = 0; k <= int(acount) - 1; ++k) {
      if (i != float(k)) continue;
      // With five pages and i at 1 (0.25), a release at 0.26 is past 0.253 and goes to 0.5; one at
      // 0.251 keeps the target already set.
      if (v > pageValue(k) + 0.003f) mTargetValue = pageValue(k + 1);
      else if (v < pageValue(k) - 0.003f) mTargetValue = pageValue(k - 1);
    }
  }
  mNeedMove = true;
  mMoveSpeed = 0;
}

void levelSlider::OnButtonClick(int value) {
  if (!pageButtonTarget(value, mTargetValue)) log::error("!!!!!");
  mNeedMove = true;
}

// --- SliderControl ---------------------------------------------------------------------------

void SliderControl::update() {
  followDrag(*this, wasDragging_);
  Scrollbar* bar = m_Scrollbar.get();
  if (!bar) return;
  if (mNeedMove && settle(*bar, mTargetValue, mNeedMove, mMoveSpeed, SMOOTH_TIME, time().deltaTime)) return;
  const float v = bar->value();
  if (std::abs(v) < 0.01f) {
    i = 0;
    return;
  }
  constexpr float kPages[] = {0.33f, 0.66f, 1.f};
  for (int k = 0; k < 3; ++k)
    if (std::abs(v - kPages[k]) < 0.01f) i = k + 1;
}

void SliderControl::OnPointerDown() { mNeedMove = false; }

void SliderControl::OnPointerUp() {
  // Upper bounds of the zones for targets 0, 0.33 and 0.66, by current page (-1 = none yet).
  struct Zones {
    float to0, to33, to66;
  };
  static constexpr Zones kZones[] = {
      {0.13f, 0.5f, 0.87f},  // -1
      {0.02f, 0.5f, 0.87f},  // 0
      {0.31f, 0.35f, 0.87f},  // 1
      {0.13f, 0.65f, 0.67f},  // 2
      {0.13f, 0.5f, 0.98f},  // 3
  };
  // The shift by one puts -1 on the first row. On page 1, a release at 0.34 returns to 0.33, 0.36
  // goes to 0.66 and 0.30 to 0.
  const Zones& z = kZones[(i >= 0 && i <= 3) ? i + 1 : 0];
  const float v = m_Scrollbar ? m_Scrollbar->value() : 0.f;
  mTargetValue = v <= z.to0 ? 0.f : v <= z.to33 ? 0.33f : v <= z.to66 ? 0.66f : 1.f;
  mNeedMove = true;
  mMoveSpeed = 0;
}

void SliderControl::OnButtonClick(int value) {
  if (!pageButtonTarget(value, mTargetValue)) log::error("!!!!!");
  mNeedMove = true;
}

}  // namespace heft::game
