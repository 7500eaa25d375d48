/*
 * Carries out the older game file's operations as read, change and write of one whole record. That
 * record comes from the current save store when one is found, otherwise from the file, and every
 * write goes back by the same choice. A full save merges live values from the level loader and the
 * coin counter into the stored record, while the single-field setters bypass both. Neighbouring
 * components are looked up once, on first use, so the operations also work before start has run.
 */
#include "game/save/legacy/save_game.h"

#include "game/common/game_manager.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/flow/level_manager.h"
#include "game/save/legacy/legacy_files.h"
#include "game/save/legacy/small_users.h"
#include "game/save/new_save_manager.h"

namespace heft::game {

namespace {
// A store on the component's own object wins over the one on the manager object.
newSaveManager* storeOn(World& world, GameObject& own) {
  if (auto* s = own.getComponent<newSaveManager>()) return s;
  return managerRef<newSaveManager>(world).get();
}
}  // namespace

// took_ is set even when nothing is found, so a store or neighbour added later isn't noticed by
// this component. References assigned beforehand are kept.
void SaveGame::takeNeighbours() {
  if (took_) return;
  took_ = true;
  if (!lvMan) lvMan = Ref<levelManager>(gameObject()->getComponent<levelManager>());
  if (!coinMan) coinMan = Ref<coinManager>(gameObject()->getComponent<coinManager>());
  nsm_ = Ref<newSaveManager>(storeOn(world(), *gameObject()));
}

void SaveGame::start() { takeNeighbours(); }

newSaveManager* SaveGame::store_() const { return nsm_.get(); }

Save SaveGame::stored() {
  takeNeighbours();
  if (newSaveManager* s = store_()) return legacy::saveViewOf(s->nowsave);
  return legacy::readGameFile().save;
}

bool SaveGame::store(const Save& save) { return legacy::writeGameFile(save, store_()); }

void SaveGame::creatNewSave() {
  takeNeighbours();
  // Either condition means that writing defaults would wipe the current record: a live store, or a
  // file that already holds one.
  if (store_() || legacy::fileHoldsNewRecord(legacy::gameFilePath())) {
    log::warning("SaveGame.creatNewSave: the game file holds the current record; it is kept");
    return;
  }
  store(Save{});
}

Save SaveGame::CreatSave() {
  Save s = stored();  // keeps the weapon and the per-level revive points already stored
  if (levelManager* lm = lvMan.get()) {
    s.nowlevel = lm->nowLevel;
    s.revivePoint = lm->nowRevivePoint;
    // An empty name from the loader leaves the stored weapon as it was.
    if (!lm->swordName().empty()) s.nowsword = lm->swordName();
    // Files the revive point under its level as well: level 3 at point 2 gives revivesaves[3] = 2.
    // A level outside the table skips this entry.
    if (s.nowlevel >= 0 && size_t(s.nowlevel) < s.revivesaves.size()) s.revivesaves[size_t(s.nowlevel)] = s.revivePoint;
  }
  if (coinManager* cm = coinMan.get()) s.coin = cm->current();
  return s;
}

bool SaveGame::saving() {
  takeNeighbours();
  if (!store(CreatSave())) return false;
  if (GameObject* notice = world().find("saved"))
    if (auto* h = notice->getComponent<haveSaved>()) h->saaaved();
  return true;
}

void SaveGame::loadGame() {
  takeNeighbours();
  levelManager* lm = lvMan.get();
  std::error_code ec;
  // With the error_code form a failed query doesn't throw; it counts as no file and starts level
  // 0.
  if (!store_() && !std::filesystem::exists(legacy::gameFilePath(), ec)) {
    log::info("start");
    if (lm) lm->StartLoadLevel(0);
    return;
  }
  log::info("loaded");
  Save s = stored();
  if (lm) {
    lm->nowLevel = s.nowlevel;
    // A record without a weapon name can't be resumed as it stands, so level 1, point 1 and the
    // default weapon are loaded instead.
    if (!s.nowsword.empty()) {
      lm->startLoadLevel(s.nowlevel, s.revivePoint, s.nowsword);
      log::info("loaded1");
    } else {
      lm->startLoadLevel(1, 1, "normalsword");
      log::info("loaded2");
    }
  }
  log::info(std::to_string(s.coin));
  if (coinManager* cm = coinMan.get()) cm->coin = s.coin;
  if (GameObject* amount = world().find("coinamount"))
    if (auto* t = amount->getComponent<Text>()) t->text = std::to_string(s.coin);
}

void SaveGame::deleSaving() {
  takeNeighbours();
  legacy::setAside(legacy::gameFilePath());
}

void SaveGame::tryAgain() {
  world().time().timeScale = 1;
  world().loadScene(gameObject()->scene()->buildIndex());
}

// CreatSave first files the point of the level being left, then the target's own point is taken
// up. Leaving level 2 at point 3 for level 5 with entry 1 stores revivesaves[2] = 3, nowlevel 5
// and revivePoint 1.
void SaveGame::loadAnotherLevel(int level) {
  Save s = CreatSave();
  s.nowlevel = level;
  if (level >= 0 && size_t(level) < s.revivesaves.size()) s.revivePoint = s.revivesaves[size_t(level)];
  if (!store(s)) {
    log::error("SaveGame.loadAnotherLevel: the level change could not be stored; staying");
    return;
  }
  tryAgain();
}

void SaveGame::changeSword(const std::string& name) {
  Save s = stored();
  s.nowsword = name;
  store(s);
}

void SaveGame::changeCoin(int coin) {
  Save s = stored();
  s.coin = coin;
  log::info(std::to_string(coin));
  store(s);
}

void SaveGame::changeTheLevel(int level) {
  Save s = stored();
  s.nowlevel = level;
  store(s);
}

// Sets only the current point; the per-level entry in revivesaves is filled by CreatSave.
void SaveGame::changeTheRevivePoint(int point) {
  Save s = stored();
  s.revivePoint = point;
  store(s);
}

std::string SaveGame::getSword() { return stored().nowsword; }

int SaveGame::getCoinNumber() {
  int c = stored().coin;
  log::info(std::to_string(c));
  return c;
}

int SaveGame::getnowlevel() { return stored().nowlevel; }

}  // namespace heft::game
