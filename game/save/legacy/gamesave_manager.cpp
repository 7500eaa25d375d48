/*
 * Keeps the older flow's working copy of the player's record and passes each change through
 * saving(), unless a current store is found and takes the coin change itself. Each operation that
 * needs the store looks for it first, then refreshes its coin count from it before deciding
 * anything. Loading runs the other way: the store's record or the game file fills the copy, which
 * then feeds the level loader and the coin counter.
 */
#include "game/save/legacy/gamesave_manager.h"

#include <algorithm>
#include <limits>

#include "game/common/game_manager.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/flow/level_manager.h"
#include "game/save/legacy/legacy_files.h"
#include "game/save/legacy/small_users.h"
#include "game/save/new_save.h"
#include "game/save/new_save_manager.h"
#include "game/ui/ui_control.h"

namespace heft::game {

// A store on this object wins over the one on the manager object. A found store is kept; while
// there is none, each call looks again, so a store that appears later is still picked up.
void gamesaveManager::takeStore() {
  if (nsm_) return;
  if (auto* s = gameObject()->getComponent<newSaveManager>()) nsm_ = Ref<newSaveManager>(s);
  else nsm_ = managerRef<newSaveManager>(world());
}

void gamesaveManager::start() {
  if (!lvMan) lvMan = Ref<levelManager>(gameObject()->getComponent<levelManager>());
  if (!coinMan) coinMan = Ref<coinManager>(gameObject()->getComponent<coinManager>());
  takeStore();
  startRoutine(loadLater());
}

Routine gamesaveManager::loadLater() {
  co_await wait(0.1f);
  loadGame();
}

Save gamesaveManager::CreatSave() const {
  Save s;
  s.nowsword = nowsword;
  s.revivePoint = revivePoint;
  s.nowlevel = nowlevel;
  s.coin = coin;
  s.revivesaves.assign(revives.begin(), revives.end());
  // The decoder refuses a record whose list is not exactly kSaveLevels long, so the length is
  // forced here whatever the copy holds.
  s.revivesaves.resize(size_t(kSaveLevels), 0);
  return s;
}

int gamesaveManager::reviveOf(int level) const {
  if (level < 0 || size_t(level) >= revives.size()) return 0;
  int p = revives[size_t(level)];
  // A stored point outside the level's range also reads as 0, so the loader is not handed a point
  // that does not exist.
  return p >= 0 && p < kRevivePointsPerLevel ? p : 0;
}

bool gamesaveManager::saving() {
  takeStore();
  if (newSaveManager* s = nsm_.get()) coin = s->nowsave.coin;  // the store owns the coins
  // Files the current point under its level, so that changeLevel finds it again when the player
  // comes back to this level.
  if (nowlevel >= 0 && size_t(nowlevel) < revives.size()) revives[size_t(nowlevel)] = revivePoint;
  return legacy::writeGameFile(CreatSave(), nsm_.get());
}

void gamesaveManager::creatNewSave() {
  takeStore();
  if (nsm_ || legacy::fileHoldsNewRecord(legacy::gameFilePath())) {
    log::warning("gamesaveManager.creatNewSave: the game file holds the current record; it is kept");
    return;
  }
  Save fresh;
  // The file is written before the copy changes; if the write fails, the copy keeps its old
  // values.
  if (!legacy::writeGameFile(fresh, nullptr)) return;
  nowsword = fresh.nowsword;
  revivePoint = fresh.revivePoint;
  nowlevel = fresh.nowlevel;
  coin = fresh.coin;
  revives.assign(fresh.revivesaves.begin(), fresh.revivesaves.end());
}

void gamesaveManager::addCoin(int add) {
  takeStore();
  if (newSaveManager* s = nsm_.get()) {
    s->addCoin(add);
    coin = s->nowsave.coin;
    return;
  }
  // Summed in 64 bits and then clamped: 5 coins and an add of -8 give 0, and a sum past the 32-bit
  // limit stops at that limit.
  int64_t c = int64_t(coin) + add;
  coin = int(std::clamp<int64_t>(c, 0, std::numeric_limits<int32_t>::max()));
  saving();
}

bool gamesaveManager::subCoin(int sub) {
  takeStore();
  if (newSaveManager* s = nsm_.get()) coin = s->nowsave.coin;
  if (int64_t(coin) - sub < 0) {
    if (uiControl* u = uic.get()) u->nocoinin();
    return false;
  }
  if (newSaveManager* s = nsm_.get()) {
    bool ok = s->subCoin(sub);
    // Taken from the store whether or not it accepted the purchase, so the copy cannot drift from
    // it.
    coin = s->nowsave.coin;
    return ok;
  }
  const int before = coin;
  coin -= sub;
  if (saving()) return true;
  coin = before;  // a purchase that cannot be stored is not made
  return false;
}

bool gamesaveManager::enoughCoin(int n) {
  takeStore();
  if (newSaveManager* s = nsm_.get()) coin = s->nowsave.coin;
  if (coin >= n) return true;
  if (uiControl* u = uic.get()) u->nocoinin();
  return false;
}

void gamesaveManager::changeSword(const std::string& name) {
  nowsword = name;
  saving();
}

void gamesaveManager::addLevel(int level) { changeLevel(nowlevel + level); }

void gamesaveManager::changeLevel(int level) {
  if (level < 0 || level >= kSaveLevels) {
    log::error("gamesaveManager.changeLevel: level " + std::to_string(level) + " out of range; nothing changed");
    return;
  }
  nowlevel = level;
  // Must be set before saving(), which stores revivePoint under nowlevel. With only the level
  // changed, the point of the level just left would replace the one stored for the new level.
  revivePoint = reviveOf(level);
  saving();
}

void gamesaveManager::changeRevive(int revive) {
  if (revive < 0 || revive >= kRevivePointsPerLevel) {
    log::error("gamesaveManager.changeRevive: revive point " + std::to_string(revive) + " out of range; nothing changed");
    return;
  }
  revivePoint = revive;
  saving();
}

void gamesaveManager::load(bool next) {
  takeStore();
  legacy::GameFile f;
  if (newSaveManager* s = nsm_.get()) {
    // With a store present the file is not read at all; its record in memory is viewed as an older
    // Save.
    f.holds = legacy::Holds::NewRecord;
    f.save = legacy::saveViewOf(s->nowsave);
  } else {
    f = legacy::readGameFile();
  }
  // With no game file the copy keeps its values and no level is started.
  if (f.holds == legacy::Holds::Nothing) return;
  const Save& s = f.save;  // defaults when the file could not be read (it is kept until replaced)
  nowlevel = s.nowlevel;
  revivePoint = s.revivePoint;
  coin = s.coin;
  nowsword = s.nowsword;
  revives.assign(s.revivesaves.begin(), s.revivesaves.end());
  if (playsence) {
    if (levelManager* lm = lvMan.get()) {
      lm->nowLevel = nowlevel;
      if (next) lm->startLoadNEXTLevel(nowlevel, revivePoint, nowsword);
      else lm->startLoadLevel(nowlevel, revivePoint, nowsword);
    }
  }
  if (coinManager* cm = coinMan.get()) cm->coin = coin;
  log::info(std::to_string(coin));
}

void gamesaveManager::loadGame() { load(false); }
void gamesaveManager::loadnextGame() { load(true); }

void gamesaveManager::deleSaving() { legacy::setAside(legacy::gameFilePath()); }

void gamesaveManager::reloadsence() {
  world().time().timeScale = 1;
  world().loadScene(gameObject()->scene()->buildIndex());
}

void gamesaveManager::tryAgain() {
  world().time().timeScale = 1;
  if (levelManager* lm = lvMan.get()) lm->startLoadNEXTLevel(nowlevel, revivePoint, nowsword);
}

}  // namespace heft::game
