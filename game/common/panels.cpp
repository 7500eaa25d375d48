/*
 * Switches objects and fades panels through their CanvasGroup, tolerating empty references. The
 * hint loop does not wait for its fades to end: its own waits set the pace.
 */
#include "game/common/panels.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tweens.h"

namespace heft::game {

void setActive(const Ref<GameObject>& object, bool on) {
  if (GameObject* g = object.get()) g->setActive(on);
}

TweenHandle fadeGroup(const Ref<GameObject>& panel, float alpha, float seconds, bool unscaled) {
  GameObject* g = panel.get();
  CanvasGroup* group = g ? g->getComponent<CanvasGroup>() : nullptr;
  if (!group) return {};
  return tween::fade(*group, alpha, seconds).setUnscaled(unscaled);
}

Routine alternateHints(const bool& teaching, Ref<GameObject> left, Ref<GameObject> right, float seconds) {
  constexpr float kFade = 0.3f;
  // The flag is read by reference after each pair of waits; cleared mid-cycle, the swap still
  // plays and the loop ends with right shown.
  while (teaching) {
    fadeGroup(left, 1, kFade, false);
    fadeGroup(right, 0, kFade, false);
    co_await wait(seconds);
    fadeGroup(left, 0, kFade, false);
    fadeGroup(right, 1, kFade, false);
    co_await wait(seconds);
  }
}

}  // namespace heft::game
