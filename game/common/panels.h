#pragma once
// Small helpers the game's screen components share: switching an object and fading the group
// opacity of a panel.

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/tween/tween_module.h"

namespace heft::game {

/// Sets an object's active switch if the reference names one.
void setActive(const Ref<GameObject>& object, bool on);
/// Fades the group opacity of `panel` (its CanvasGroup) to `alpha` over `seconds`, on real time if
/// `unscaled`, with the tweening service's default curve. Does nothing without a group.
TweenHandle fadeGroup(const Ref<GameObject>& panel, float alpha, float seconds, bool unscaled);
/// The tutorial's alternating hints: fades `left` in and `right` out, waits `wait`, swaps, waits
/// again, and goes round while `teaching` holds (tested once per full cycle). Start it on the
/// component that owns `teaching`.
Routine alternateHints(const bool& teaching, Ref<GameObject> left, Ref<GameObject> right, float wait);

}  // namespace heft::game
