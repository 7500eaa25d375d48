/*
 * Turns the weapon's touch on the flag into one recorded pass and a prepared level-passed panel.
 * onTriggerEnter() first refuses touches that do not count, then updates the save store, and then
 * sets up the interface with the level that was finished. levelCount() decides whether there is a
 * next level, and that answer is stored in the panel's `advanced`, which playagain() later uses to
 * choose the kind of restart.
 */
#include "game/rewards/flag_string.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/common/panels.h"
#include "game/flow/game_state_manager.h"
#include "game/rewards/pickups.h"
#include "game/rewards/star_display.h"
#include "game/save/new_save.h"
#include "game/ui/overlays.h"
#include "game/ui/ui_control.h"

namespace heft::game {

namespace {
// The first object named so in `root`'s tree (active or not), else the first active one anywhere.
GameObject* findNamed(World& world, GameObject* root, std::string_view name) {
  GameObject* found = nullptr;
  if (root)
    root->forEachInTree([&](GameObject& g) {
      // The walk goes on after a match, so the test on `found` is what keeps the first one.
      if (!found && g.name() == name) found = &g;
    });
  return found ? found : world.find(name);
}
}  // namespace

void flagString::start() {
  presenter_.find(world());
  nsm = managerRef<newSaveManager>(world());
  gsm_ = managerRef<gameStateManager>(world());
  ui_ = managerRef<uiControl>(world());
}

// Ten entries with the last two empty count as 8, while an empty entry between filled ones still
// counts. The result is at least 1, even for an empty list.
int flagString::levelCount() const {
  const gameStateManager* gsm = gsm_.get();
  if (!gsm) return kSaveLevels;
  // Trailing entries without a template are no levels (the controller builds the last real one).
  int count = int(gsm->levelPrefeb.size());
  while (count > 0 && gsm->levelPrefeb[size_t(count - 1)].empty()) --count;
  return std::clamp(count, 1, int(kSaveLevels));
}

void flagString::onTriggerEnter(Collider& other) {
  if (haveBreak || !other.gameObject() || other.gameObject()->layer() != kWeaponLayer) return;
  if (!presenter_.found()) start();  // touched before its first frame
  if (!presenter_.inPlay()) return;  // a weapon flying to a restart point passes nothing
  if (!nsm) start();
  newSaveManager* store = nsm.get();
  if (!store) {
    log::error("flagString: no newSaveManager on GameManager; the pass is not counted");
    return;
  }
  // Set after the checks, so a refused touch leaves the flag open for a later one, and before the
  // payment, so a weapon's second collider is not paid again.
  haveBreak = true;
  // Read before changeLevel() below moves the current level on; the star display needs the
  // finished one.
  const int finished = store->nowsave.nowlevel;
  // With 8 levels, finishing level 6 gives 7 < 8 and opens level 7; finishing level 7 gives 8 < 8,
  // which is false. As levelCount() is capped at kSaveLevels, finished + 1 stays within the
  // record.
  const bool hasNext = finished + 1 < levelCount();
  store->firstrevive();
  store->addCoin(100);
  store->changeRevive(0);
  if (hasNext) {
    store->changelevelSave(finished + 1, 0);
    store->changeLevel(finished + 1);
  } else {
    log::info("pass: level " + std::to_string(finished) + " is the last one; it stays current");
  }
  log::info("pass");

  if (gameStateManager* gsm = gsm_.get()) gsm->markLevelPassed();
  uiControl* ui = ui_.get();
  if (ui) {
    ui->closeOffers();
    ui->passin();
  }
  if (GameObject* play = world().find("playinterface"))
    if (auto* gi = play->getComponent<gameInterface>()) gi->interfaceOut();
  GameObject* panel = ui ? ui->passlv.get() : nullptr;
  if (GameObject* ad = findNamed(world(), panel, "AD")) {
    // Makes the control clickable and opaque again for this pass, whatever state an earlier one
    // left it in.
    if (auto* button = ad->getComponent<Button>()) button->interactable = true;
    if (auto* group = ad->getComponent<CanvasGroup>()) group->alpha = 1;
  }
  if (GameObject* stars = findNamed(world(), panel, "passStar"))
    if (auto* show = stars->getComponent<passStarShow>()) show->level = finished;
  if (auto* pass = panel ? panel->getComponent<passTheLevel>() : nullptr) {
    pass->advanced = hasNext;
    setActive(pass->next, hasNext);
    setActive(pass->allDone, !hasNext);
  }
  setActive(sign, true);
}

void passTheLevel::havedGetCoin() {
  GameObject* c = coin.get();
  if (!c) return;
  // The image's own alpha is kept, so greying does not undo a fade.
  if (auto* image = c->getComponent<Image>()) image->color = Color(0.722f, 0.745f, 0.776f, image->color.a);
  if (auto* button = c->getComponent<Button>()) button->interactable = false;
}

void passTheLevel::passthelevel() { tween::moveLocalY(*gameObject()->transform(), 0, 0.2f); }

void passTheLevel::outpasslevel() { tween::moveLocalY(*gameObject()->transform(), 3000, 0.2f); }

void passTheLevel::start() { gsm_ = managerRef<gameStateManager>(world()); }

void passTheLevel::playagain() {
  if (!gsm_) start();  // pressed before the panel's first frame
  gameStateManager* gsm = gsm_.get();
  if (!gsm) return;
  // After an advancing pass the current level is already the next one, so a plain tryAgain() would
  // start the wrong level.
  if (advanced) gsm->tryagainpass();
  else gsm->tryAgain();
}

}  // namespace heft::game
