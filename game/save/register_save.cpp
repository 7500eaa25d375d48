#include "game/save/register_save.h"

#include "engine/assets/reflect.h"
#include "game/save/legacy/register_legacy.h"
#include "game/save/new_save_manager.h"

namespace heft::game {

void registerSaveTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  // The record is run-time state loaded from the file, so the type has no scene fields. The
  // operations without arguments or with one int can be wired to interface controls.
  TypeBuilder<newSaveManager>("newSaveManager")
      .method("loadsave", &newSaveManager::loadsave)
      .methodFn("saving", 0, [](newSaveManager& m) { m.saving(); })
      .method("creatNewSave", &newSaveManager::creatNewSave)
      .method("deleSaving", &newSaveManager::deleSaving)
      .method("addCoin", &newSaveManager::addCoin)
      .methodFn("subCoin", 1, [](newSaveManager& m, const MethodArg& a) { m.subCoin(std::get<int>(a)); })
      .method("changeSword", &newSaveManager::changeSword)
      .method("firstrevive", &newSaveManager::firstrevive)
      .method("addLevel", &newSaveManager::addLevel)
      .method("changeLevel", &newSaveManager::changeLevel)
      .method("changeRevive", &newSaveManager::changeRevive)
      .methodFn("getstaraccount", 0, [](newSaveManager& m) { m.getstaraccount(); })
      .method("addSwordForce", &newSaveManager::addSwordForce)
      .method("addNowSwordForce", &newSaveManager::addNowSwordForce)
      .method("unlockSword", &newSaveManager::unlockSword)
      .method("unlockLevel", &newSaveManager::unlockLevel);
  registerLegacySaveTypes();
}

}  // namespace heft::game
