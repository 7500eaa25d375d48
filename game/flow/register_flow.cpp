/*
 * Ties the flow components to the string names under which the engine's reflection knows them.
 * Each TypeBuilder chain names a class, then the fields and methods to expose, pairing a string
 * with a member pointer. The strings are separate from the C++ names, so renaming a member in its
 * class and here leaves the string as it was, and data that uses the string keeps working. Members
 * that are not listed stay plain C++ and cannot be reached by name through these entries.
 */
#include "game/flow/register_flow.h"

#include "engine/assets/reflect.h"
#include "game/camera/camera_manager.h"
#include "game/ads/ad_manager.h"
#include "game/flow/game_state_manager.h"
#include "game/flow/launch.h"
#include "game/flow/level_manager.h"
#include "game/save/legacy/gamesave_manager.h"
#include "game/save/new_save_manager.h"
#include "game/shop/forge.h"
#include "game/sword/sword_manager.h"
#include "game/ui/audio_music.h"
#include "game/ui/overlays.h"
#include "game/ui/ui_control.h"

namespace heft::game {

void registerFlowTypes() {
  // The names are case sensitive in C++ and here: StartLoadLevel, which builds three neighbouring
  // levels, is listed, while startLoadLevel, which also spawns a weapon, is not. livingLevels is
  // left out as well; StartLoadLevel fills it at run time.
  TypeBuilder<levelManager>("levelManager")
      .field("levelsPrefebs", &levelManager::levelsPrefebs)
      .field("livinglevel", &levelManager::livinglevel)
      .field("nowLevel", &levelManager::nowLevel)
      .field("nowRevivePoint", &levelManager::nowRevivePoint)
      .field("playingsword", &levelManager::playingsword)
      .field("lb", &levelManager::lb)
      .field("rb", &levelManager::rb)
      .field("gsm", &levelManager::gsm)
      .method("reloadSword", &levelManager::reloadSword)
      .method("reloadLevel", &levelManager::reloadLevel)
      .method("reloadLevelrevive", &levelManager::reloadLevelrevive)
      .method("StartLoadLevel", &levelManager::StartLoadLevel)
      .method("goStartSence", &levelManager::goStartSence)
      .method("blinkLeft", &levelManager::blinkLeft);
  TypeBuilder<loadNextLevel>("loadNextLevel").field("loadLevel", &loadNextLevel::loadLevel);
  TypeBuilder<LaunchLogic>("LaunchLogic").field("_logoDelay", &LaunchLogic::_logoDelay).field("_logo", &LaunchLogic::_logo);
  // OnLogoAnimCompleted is listed because the logo animation calls it, and LoadMenuScene because
  // the notice panel's control does; neither has a caller in the class itself.
  TypeBuilder<LoadScene>("LoadScene")
      .field("showHealthGame", &LoadScene::showHealthGame)
      .field("healthGame", &LoadScene::healthGame)
      .method("OnLogoAnimCompleted", &LoadScene::OnLogoAnimCompleted)
      .method("ShowHealthGameCanvas", &LoadScene::ShowHealthGameCanvas)
      .method("LoadMenuScene", &LoadScene::LoadMenuScene);
  // The listed methods return nothing and take either no argument or one int, as reloadLevel and
  // powerIntSword do. The routine waitRevivestart, the focus handler and the level-passed calls
  // are for C++ callers and are not listed. The strings repeat the members' spelling letter for
  // letter, "levelPrefeb" and "loadSence" included, so correcting one side alone would break the
  // match.
  TypeBuilder<gameStateManager>("gameStateManager")
      .field("playingSword", &gameStateManager::playingSword)
      .field("playingLevel", &gameStateManager::playingLevel)
      .field("forgePar", &gameStateManager::forgePar)
      .field("uicon", &gameStateManager::uicon)
      .field("nsm", &gameStateManager::nsm)
      .field("levelPrefeb", &gameStateManager::levelPrefeb)
      .field("cm", &gameStateManager::cm)
      .field("sm", &gameStateManager::sm)
      .field("spui", &gameStateManager::spui)
      .field("powerbu", &gameStateManager::powerbu)
      .field("amm", &gameStateManager::amm)
      .field("ads", &gameStateManager::ads)
      .method("opengame", &gameStateManager::opengame)
      .method("loadSence", &gameStateManager::loadSence)
      .method("playGame", &gameStateManager::playGame)
      .method("toTeach", &gameStateManager::toTeach)
      .method("tryAgain", &gameStateManager::tryAgain)
      .method("tryagainpass", &gameStateManager::tryagainpass)
      .method("reloadLevel", &gameStateManager::reloadLevel)
      .method("reloadLevelrevive", &gameStateManager::reloadLevelrevive)
      .method("reloadsword", &gameStateManager::reloadsword)
      .method("topower", &gameStateManager::topower)
      .method("powerNowSword", &gameStateManager::powerNowSword)
      .method("powerIntSword", &gameStateManager::powerIntSword)
      .method("toStartInterface", &gameStateManager::toStartInterface)
      .method("toskin", &gameStateManager::toskin)
      .method("tolevel", &gameStateManager::tolevel)
      .method("toset1", &gameStateManager::toset1)
      .method("toabout", &gameStateManager::toabout)
      .method("buyrevivein", &gameStateManager::buyrevivein)
      .method("buyreviveout", &gameStateManager::buyreviveout)
      .method("DoubleClickQuit", &gameStateManager::DoubleClickQuit)
      .method("ResetOneClick", &gameStateManager::ResetOneClick);
}

}  // namespace heft::game
