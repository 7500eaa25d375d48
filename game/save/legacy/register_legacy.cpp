/*
 * Makes the older save components reachable by name: each type is entered with the fields that can
 * be set and the methods that can be called from outside the code. The member names given here
 * match those in C++, and private state such as the references found at first run is left out.
 * Methods whose result matters in C++ go through small lambdas that drop it. One call covers the
 * whole set, and later calls do nothing.
 */
#include "game/save/legacy/register_legacy.h"

#include "engine/assets/reflect.h"
#include "game/flow/level_manager.h"
#include "game/save/legacy/file_managers.h"
#include "game/save/legacy/gamesave_manager.h"
#include "game/save/legacy/save_game.h"
#include "game/save/legacy/small_users.h"
#include "game/save/legacy/version_reset.h"
#include "game/save/new_save_manager.h"
#include "game/ui/ui_control.h"

namespace heft::game {

// The flag is set before the first builder runs, so a nested or repeated call returns at once
// instead of entering the types twice.
void registerLegacySaveTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  // saving is wrapped because it returns a bool; a call by name therefore doesn't learn whether
  // the write succeeded. CreatSave, stored and the getters return values too and aren't entered,
  // so they stay reachable from C++ only.
  TypeBuilder<SaveGame>("SaveGame")
      .field("lvMan", &SaveGame::lvMan)
      .field("coinMan", &SaveGame::coinMan)
      .method("creatNewSave", &SaveGame::creatNewSave)
      .methodFn("saving", 0, [](SaveGame& s) { s.saving(); })
      .method("loadGame", &SaveGame::loadGame)
      .method("deleSaving", &SaveGame::deleSaving)
      .method("tryAgain", &SaveGame::tryAgain)
      .method("loadAnotherLevel", &SaveGame::loadAnotherLevel)
      .method("changeSword", &SaveGame::changeSword)
      .method("changeCoin", &SaveGame::changeCoin)
      .method("changeTheLevel", &SaveGame::changeTheLevel)
      .method("changeTheRevivePoint", &SaveGame::changeTheRevivePoint);
  // The number given to methodFn matches the lambda's arguments: 0 for saving, 1 for subCoin,
  // whose argument must hold an int. The bool from subCoin is dropped, so a refused payment can't
  // be seen through this route.
  TypeBuilder<gamesaveManager>("gamesaveManager")
      .field("uic", &gamesaveManager::uic)
      .field("lvMan", &gamesaveManager::lvMan)
      .field("coinMan", &gamesaveManager::coinMan)
      .field("playsence", &gamesaveManager::playsence)
      .methodFn("saving", 0, [](gamesaveManager& g) { g.saving(); })
      .method("creatNewSave", &gamesaveManager::creatNewSave)
      .method("addCoin", &gamesaveManager::addCoin)
      .methodFn("subCoin", 1, [](gamesaveManager& g, const MethodArg& a) { g.subCoin(std::get<int>(a)); })
      .method("changeSword", &gamesaveManager::changeSword)
      .method("addLevel", &gamesaveManager::addLevel)
      .method("changeLevel", &gamesaveManager::changeLevel)
      .method("changeRevive", &gamesaveManager::changeRevive)
      .method("loadGame", &gamesaveManager::loadGame)
      .method("loadnextGame", &gamesaveManager::loadnextGame)
      .method("deleSaving", &gamesaveManager::deleSaving)
      .method("reloadsence", &gamesaveManager::reloadsence)
      .method("tryAgain", &gamesaveManager::tryAgain);
  TypeBuilder<levelSaveManager>("levelSaveManager")
      .method("createLevelSave", &levelSaveManager::createLevelSave)
      .method("deleLVS", &levelSaveManager::deleLVS);
  // The change count that getNowIntensify polls isn't entered here; the label reads it directly in
  // C++.
  TypeBuilder<swordSaveManager>("swordSaveManager")
      .method("newSwordSave", &swordSaveManager::newSwordSave)
      .method("deleSS", &swordSaveManager::deleSS)
      .method("getForceHere", &swordSaveManager::getForceHere)
      .method("addNowSwordForce", &swordSaveManager::addNowSwordForce)
      .method("mutiplyNowSwordForce", &swordSaveManager::mutiplyNowSwordForce)
      .method("getSwordSaveHere", &swordSaveManager::getSwordSaveHere)
      .method("unlockSword", &swordSaveManager::unlockSword);
  TypeBuilder<updateSave>("updateSave").field("nowversion", &updateSave::nowversion);
  TypeBuilder<saveManager>("saveManager").field("nsm", &saveManager::nsm).field("game", &saveManager::game);
  TypeBuilder<ifversion>("ifversion").field("sg", &ifversion::sg).field("ssm", &ifversion::ssm).field("lsm", &ifversion::lsm);
  TypeBuilder<haveSaved>("haveSaved").method("saaaved", &haveSaved::saaaved);
  // Both references to the coin owners are private and found by takeOwners, so only the SaveGame
  // fallback can be assigned from outside.
  TypeBuilder<coinManager>("coinManager")
      .field("coin", &coinManager::coin)
      .field("sg", &coinManager::sg)
      .method("addCoin", &coinManager::addCoin)
      .methodFn("subCoin", 1, [](coinManager& c, const MethodArg& a) { c.subCoin(std::get<int>(a)); });
  // Its SaveGame isn't a field, because touched looks it up on the manager at the first touch.
  TypeBuilder<savePoint>("savePoint").field("pp", &savePoint::pp);
  TypeBuilder<revivePointButton>("revivePointButton")
      .field("level", &revivePointButton::level)
      .field("revivePoint", &revivePointButton::revivePoint)
      .field("lsm", &revivePointButton::lsm);
  // An unset text falls back to the Text on the same object, but ssm has no fallback: without it
  // the label never updates.
  TypeBuilder<getNowIntensify>("getNowIntensify").field("ssm", &getNowIntensify::ssm).field("text", &getNowIntensify::text);
}

}  // namespace heft::game
