/*
 * Connects the older save flow to what the player touches and sees. A save point triggers
 * SaveGame, which on success starts the notice text; the coin counter passes changes to whichever
 * component owns the coins and then refreshes its own mirror. The level button reads its state
 * once at start, while the upgrade label polls a change count and rereads the level only when that
 * count moves. References left unset are mostly filled on first use.
 */
#include "game/save/legacy/small_users.h"

#include <algorithm>
#include <cstdint>

#include "game/common/game_manager.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/save/legacy/file_managers.h"
#include "game/save/legacy/gamesave_manager.h"
#include "game/save/legacy/save_game.h"
#include "game/save/new_save_manager.h"

namespace heft::game {

// --- haveSaved -------------------------------------------------------------------------------------

void haveSaved::saaaved() {
  ++shown_;
  startRoutine(notice());
}

// The fade-in takes 0.3 s of the first 0.5 s wait, which leaves about 0.2 s at half opacity. The
// Text is fetched again after that wait because it may have been removed meanwhile.
Routine haveSaved::notice() {
  co_await nextFrame();
  Text* t = gameObject()->getComponent<Text>();
  if (t) tween::color(*t, Color(0, 0, 0, 0.5f), 0.3f);
  co_await wait(0.5f);
  if ((t = gameObject()->getComponent<Text>())) tween::color(*t, Color(0, 0, 0, 0), 0.5f);
  co_await wait(0.5f);
}

// --- coinManager -----------------------------------------------------------------------------------

void coinManager::takeOwners() {
  // The lookup happens once, so owners added to the object afterwards aren't seen.
  if (took_) return;
  took_ = true;
  gsm_ = Ref<gamesaveManager>(gameObject()->getComponent<gamesaveManager>());
  if (auto* s = gameObject()->getComponent<newSaveManager>()) nsm_ = Ref<newSaveManager>(s);
  else nsm_ = managerRef<newSaveManager>(world());
  if (!sg) sg = Ref<SaveGame>(gameObject()->getComponent<SaveGame>());
}

void coinManager::start() {
  takeOwners();
  // The game file is read here only when neither owner exists.
  if (gsm_ || nsm_) current();
  else if (sg) coin = sg->getCoinNumber();
}

int coinManager::current() {
  takeOwners();
  if (newSaveManager* s = nsm_.get()) coin = s->nowsave.coin;
  else if (gamesaveManager* g = gsm_.get()) coin = g->coin;
  return coin;
}

void coinManager::addCoin(int add) {
  takeOwners();
  if (gamesaveManager* g = gsm_.get()) g->addCoin(add);
  else if (newSaveManager* s = nsm_.get()) s->addCoin(add);
  else {
    // The sum is made in 64 bits and capped: 2147483647 + 5 stays 2147483647 instead of
    // overflowing.
    coin = int(std::min<int64_t>(int64_t(coin) + add, INT32_MAX));
    if (SaveGame* save = sg.get()) save->changeCoin(coin);
    return;
  }
  current();
}

bool coinManager::subCoin(int sub) {
  takeOwners();
  // Also computed in 64 bits. With 30 coins, a price of 30 leaves 0 and passes, while 50 gives -20
  // and is refused before anything is written.
  if (int64_t(current()) - sub < 0) return false;
  bool ok = true;
  if (gamesaveManager* g = gsm_.get()) ok = g->subCoin(sub);
  else if (newSaveManager* s = nsm_.get()) ok = s->subCoin(sub);
  else {
    coin -= sub;
    if (SaveGame* save = sg.get()) save->changeCoin(coin);
    return true;
  }
  // Refreshes the mirror even when the owner refused, so coin shows what is really held.
  current();
  return ok;
}

bool coinManager::enoughCoin(int n) { return current() >= n; }

// --- savePoint -------------------------------------------------------------------------------------

void savePoint::onCollisionEnter(const Collision& c) {
  if (c.collider && c.collider->gameObject()) touched(*c.collider->gameObject());
  else if (c.gameObject) touched(*c.gameObject);
}

void savePoint::onTriggerEnter(Collider& other) {
  if (other.gameObject()) touched(*other.gameObject());
}

void savePoint::touched(GameObject& other) {
  // Accepts the named object itself, or a child whose Rigidbody found through its parents sits on
  // an object of that name. A collider on a limb of the body thus counts too.
  const bool marked = other.name() == "fff" || (other.parent() && other.getComponentInParent<Rigidbody>() &&
                                                 other.getComponentInParent<Rigidbody>()->gameObject()->name() == "fff");
  if (!marked) return;
  if (!save_) save_ = managerRef<SaveGame>(world());  // the first touch finds it (once)
  SaveGame* save = save_.get();
  if (!save) {
    log::error("savePoint: no SaveGame on GameManager");
    return;
  }
  // A failed write leaves pp as it was, so the player isn't told of a save that didn't happen.
  if (!save->saving()) return;
  if (GameObject* p = pp.get()) p->setActive(true);
}

// --- revivePointButton -----------------------------------------------------------------------------

void revivePointButton::start() {
  // An assigned manager is kept. If none is found, open_ stays false and the point reads as
  // closed.
  if (!lsm)
    if (GameObject* s = world().find("save")) lsm = Ref<levelSaveManager>(s->getComponent<levelSaveManager>());
  if (levelSaveManager* m = lsm.get()) open_ = m->getRevivePoint(level, revivePoint);
}

// --- getNowIntensify -------------------------------------------------------------------------------

void getNowIntensify::start() {
  if (!text) text = Ref<Text>(gameObject()->getComponent<Text>());
}

void getNowIntensify::show(int value) {
  shownValue_ = value;
  if (Text* t = text.get()) t->text = std::to_string(value);
}

// shownChanges_ starts at -1, so a count of 0 already causes the first read.
void getNowIntensify::update() {
  swordSaveManager* m = ssm.get();
  if (!m) return;
  // The file changes only through the manager's own writes; read it again only after one.
  if (m->changes() == shownChanges_) return;
  shownChanges_ = m->changes();
  m->getForceHere();
  // Taken again after the read: if getForceHere itself raised the count, the older value would
  // cause another read next frame.
  shownChanges_ = m->changes();
  if (m->forcee != shownValue_) show(m->forcee);
}

}  // namespace heft::game
