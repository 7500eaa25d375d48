/*
 * Binds the weapon components to string names, so that data and by-name calls can reach their C++
 * members. Each TypeBuilder chain covers one component, with fields first and methods after. What
 * a component finds or works out for itself at run time is mostly left unlisted. The strings are
 * the outward contract: a C++ member can be renamed freely as long as its string stays.
 */
#include "game/sword/register_sword.h"

#include "engine/assets/reflect.h"
#include "game/save/new_save_manager.h"
#include "game/sword/cb_game_controller.h"
#include "game/sword/direction_hints.h"
#include "game/sword/sword_manager.h"
#include "game/sword/sword_state.h"
#include "game/ui/ui_control.h"
#include "game/ui/audio_music.h"

namespace heft::game {

void registerSwordTypes() {
  // The routines and the methods that take a target object are not listed; named calls reach the
  // flights through topower, toStartt and moveudre. The level loader and save manager refs are
  // absent too, because start() takes them from the component's own object.
  TypeBuilder<swordState>("swordState")
      .field("playing", &swordState::playing)
      .field("moving", &swordState::moving)
      .field("sword", &swordState::sword)
      .field("forge", &swordState::forge)
      .field("mainCam", &swordState::mainCam)
      .field("swordCam", &swordState::swordCam)
      .field("cameraRig", &swordState::cameraRig)
      .field("autoc", &swordState::autoc)
      .field("bg1", &swordState::bg1)
      .field("bg2", &swordState::bg2)
      .field("button", &swordState::button)
      .field("uicon", &swordState::uicon)
      .method("lookSword", &swordState::lookSword)
      .method("lookRevive", &swordState::lookRevive)
      .method("moveClose", &swordState::moveClose)
      .method("moveLittleClose", &swordState::moveLittleClose)
      .method("movefar", &swordState::movefar)
      .method("moveudre", &swordState::moveudre)
      .method("toplaying", &swordState::toplaying)
      .method("noplaying", &swordState::noplaying)
      .method("realPlay", &swordState::realPlay)
      .method("topower", &swordState::topower)
      .method("toStartt", &swordState::toStartt);
  // powerIntSword is the one method here with an argument, the index of a weapon record.
  // powerupingSword is not listed because that method creates it. A playingsword set from data is
  // replaced in start() when the game state controller already holds a weapon.
  TypeBuilder<swordManager>("swordManager")
      .field("playing", &swordManager::playing)
      .field("moving", &swordManager::moving)
      .field("forge", &swordManager::forge)
      .field("playingsword", &swordManager::playingsword)
      .field("nsm", &swordManager::nsm)
      .method("makeNewSwordToSave", &swordManager::makeNewSwordToSave)
      .method("noplaying", &swordManager::noplaying)
      .method("toplaying", &swordManager::toplaying)
      .method("realPlay", &swordManager::realPlay)
      .method("tryagain", &swordManager::tryagain)
      .method("reloadsword", &swordManager::reloadsword)
      .method("powerNowSword", &swordManager::powerNowSword)
      .method("powerIntSword", &swordManager::powerIntSword)
      .method("delePowersword", &swordManager::delePowersword)
      .method("moveudre", &swordManager::moveudre)
      .method("toStartt", &swordManager::toStartt)
      .method("topower", &swordManager::topower);
  // The steering multiplier is not listed as a field; changeforce is the named way to refresh it
  // after an upgrade.
  TypeBuilder<CBGameController>("CBGameController")
      .field("rigid", &CBGameController::rigid)
      .field("sm", &CBGameController::sm)
      .field("amm", &CBGameController::amm)
      .method("LeftButtonDown", &CBGameController::LeftButtonDown)
      .method("RightButtonDown", &CBGameController::RightButtonDown)
      .method("LeftButtonUp", &CBGameController::LeftButtonUp)
      .method("RightButtonUp", &CBGameController::RightButtonUp)
      .method("changeforce", &CBGameController::changeforce);
  // The sword ref may stay empty, since update() takes it from the presenter. The cb ref has no
  // such fallback: without it the arrow turns but neither moves nor fades.
  TypeBuilder<arrow>("arrow").field("sword", &arrow::sword).field("cb", &arrow::cb);
  // flipHint looks none of its refs up, so they have to be set here. Without nsm no level counts
  // as a teaching one, and tiltArrow is switched off.
  TypeBuilder<flipHint>("flipHint")
      .field("sm", &flipHint::sm)
      .field("nsm", &flipHint::nsm)
      .field("picture", &flipHint::picture)
      .field("tiltArrow", &flipHint::tiltArrow)
      .field("levels", &flipHint::levels)
      .field("distance", &flipHint::distance)
      .field("opacity", &flipHint::opacity);
}

}  // namespace heft::game
