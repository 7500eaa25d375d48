/*
 * Sells or grants the revive point on offer. comeonBuyRevive must name the point first; buyhere
 * then takes the coins and getit skips the payment, and both end in openPoint, which saves the
 * point, closes the offer and lights the point's object. The level is read from the save at that
 * moment, not when the offer was made.
 */
#include "game/checkpoints/buy_revive_point.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/common/game_manager.h"
#include "engine/tween/tweens.h"
#include "game/checkpoints/revive_point.h"
#include "game/flow/game_state_manager.h"
#include "game/save/new_save_manager.h"

namespace heft::game {

void buyRevivePoint::start() {
  findStore();
  if (buyButton) button_ = Ref<Button>(buyButton->getComponent<Button>());
  // Read before the first update can grey the picture, so the original colour can be restored.
  if (buyImage) payColor_ = buyImage->color;
}

void buyRevivePoint::findStore() {
  nsm = managerRef<newSaveManager>(world());
  gsm_ = managerRef<gameStateManager>(world());
}

void buyRevivePoint::update() {
  if (nsm) showAffordable(nsm->nowsave.coin >= price);
}

void buyRevivePoint::showAffordable(bool affordable) {
  // Written only on a change, or if something else changed the control meanwhile.
  if (int(affordable) == shownAffordable_ && (!button_ || button_->interactable == affordable)) return;
  // Starts at -1, which matches neither 0 nor 1, so the first call writes the control's state.
  shownAffordable_ = int(affordable);
  if (buyImage) buyImage->color = affordable ? payColor_ : kCannotPay;
  if (button_) button_->interactable = affordable;
}

void buyRevivePoint::buyhere() {
  if (!nsm) findStore();
  // The payment must succeed before anything opens; a refusal leaves the offer as it is.
  if (!nsm || !nsm->subCoin(price)) return;
  openPoint();
}

void buyRevivePoint::getit() { openPoint(); }

void buyRevivePoint::comeonBuyRevive(int reviveIndex) { pointIndex = reviveIndex; }

void buyRevivePoint::outBuyRevive() { tween::moveLocalY(*transform(), 3000.f, 0.2f); }

void buyRevivePoint::openPoint() {
  // A call may come before the panel's first frame (it is shown a frame after an offer).
  if (!nsm) findStore();
  if (!nsm) return;
  const int level = nsm->nowsave.nowlevel;
  // Saved before the object is looked up, so a point absent from the scene is still recorded.
  nsm->changelevelSave(level, pointIndex);
  if (gameStateManager* gsm = gsm_.get()) gsm->buyreviveout();
  GameObject* point = world().find("revive" + std::to_string(level) + "_" + std::to_string(pointIndex));
  if (!point) {
    log::warning("revive point " + std::to_string(level) + "_" + std::to_string(pointIndex) + " is not in the scene");
    return;
  }
  revivePoint* rp = point->getComponent<revivePoint>();
  // The component may sit on a child of the named object.
  if (!rp) rp = point->getComponentInChildren<revivePoint>();
  if (rp) rp->savehere();
}

}  // namespace heft::game
