/*
 * Asks whichever manager a single search found whether the weapon is being played, swordManager
 * taking precedence; the two queries differ only when neither reference holds.
 */
#include "game/common/game_manager.h"

#include "game/sword/sword_manager.h"
#include "game/sword/sword_state.h"

namespace heft::game {

void WeaponPresenter::find(World& world) {
  if (found_) return;
  // Set before the search, so a search that finds nothing is not repeated either.
  found_ = true;
  sm_ = managerRef<swordManager>(world);
  // The older flow's scene presents the weapon with swordState instead.
  if (!sm_) ss_ = managerRef<swordState>(world);
}

bool WeaponPresenter::inPlay() const {
  if (const swordManager* sm = sm_.get()) return sm->playing;
  if (const swordState* ss = ss_.get()) return ss->playing;
  return true;
}

bool WeaponPresenter::running() const {
  if (const swordManager* sm = sm_.get()) return sm->playing;
  if (const swordState* ss = ss_.get()) return ss->playing;
  return false;
}

}  // namespace heft::game
