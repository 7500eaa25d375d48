/*
 * Drives the buy, select and forge controls of each weapon from the shared save record. The
 * controls never talk to each other: buyit() and selectIt() change the record through the store,
 * and the other controls pick the change up at their next timed refresh. Every start() sets a
 * first look and fetches the sibling components that the later refreshes use, which is why each of
 * those references is tested before use.
 */
#include "game/shop/weapon_list.h"

#include "engine/core/log.h"
#include "engine/ui/ui_tweens.h"
#include "game/save/new_save_manager.h"

namespace heft::game {
namespace {
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGray{0.5f, 0.5f, 0.5f, 1};
// Shown from start() until the first timed refresh, about 0.2 s later, replaces it with kInUse.
constexpr Color kInUseAtStart{0.7f, 0.2f, 0.1f, 1};
constexpr Color kInUse{0.8f, 0.4f, 0.6f, 1};
constexpr float kTextFade = 0.3f;

// An index outside the list counts as not owned, so callers need no range check of their own.
bool owned(const newSaveManager& nsm, int index) {
  return index >= 0 && index < int(nsm.nowsave.swords.size()) && nsm.nowsave.swords[size_t(index)].unlock;
}

void hide(GameObject* o) {
  if (o && o->activeSelf()) o->setActive(false);
}
}  // namespace

// --- buybutton ---------------------------------------------------------------------------------

void buybutton::start() {
  button_ = Ref<Button>(gameObject()->getComponent<Button>());
  if (!nsm) return;
  if (!owned(*nsm, swordNumber)) {
    if (rawim) rawim->color = {1, 1, 1, 0.5f};
  } else {
    if (lockim) hide(lockim->gameObject());
    hide(gameObject());
    return;
  }
  // Only the unaffordable look is applied here; an affordable control keeps its scene look until
  // the first refresh after 0.3 s.
  if (nsm->nowsave.coin < price) showAffordability(false);
}

void buybutton::update() {
  w -= time().deltaTime;
  if (w > 0) return;
  w = 0.3f;
  if (nsm) showAffordability(nsm->nowsave.coin >= price);
}

void buybutton::showAffordability(bool affordable) {
  if (button_) button_->interactable = affordable;
  if (coin) coin->color = affordable ? kWhite : kGray;
  if (kuang) kuang->color = affordable ? kWhite : kGray;
  // A fade is started only when its target changes (fading to the alpha it already has would
  // change nothing but cost a tween every 0.3 s).
  const float target = affordable ? 1.f : 0.3f;
  if (text && target != textAlphaTarget_) {
    // A negative textAlphaTarget_ means no target has been recorded yet, so the label's real alpha
    // decides. A label already at alpha 1 with enough coins starts no fade; when the coins later
    // fall short, the target becomes 0.3 and one fade runs.
    if (textAlphaTarget_ >= 0 || text->color.a != target) tween::fade(*text, target, kTextFade);
    textAlphaTarget_ = target;
  }
}

void buybutton::buyit() {
  if (!nsm) return;
  // Checked before subCoin(), so an index that names no weapon costs no coins.
  if (swordNumber < 0 || swordNumber >= int(nsm->nowsave.swords.size())) {
    log::error("buybutton: no weapon " + std::to_string(swordNumber));
    return;
  }
  if (!nsm->subCoin(price)) return;
  nsm->unlockSword(swordNumber);
  hide(gameObject());
  // Undoes the half transparency that start() gave the picture of an unowned weapon.
  if (rawim) rawim->color = kWhite;
  if (lockim) hide(lockim->gameObject());
}

// --- useButtom ---------------------------------------------------------------------------------

void useButtom::start() {
  button_ = Ref<Button>(gameObject()->getComponent<Button>());
  group_ = Ref<CanvasGroup>(gameObject()->getComponent<CanvasGroup>());
  if (!nsm) return;
  if (!owned(*nsm, swordNumber)) {
    // Hidden through alpha and not by deactivating the object, so update() keeps polling and can
    // reveal the control once the weapon is owned.
    if (group_) group_->alpha = 0;
    if (button_) button_->interactable = false;
    return;
  }
  if (nsm->nowsave.nowsword == swordNumber) {
    if (group_) group_->alpha = 1;
    if (kuang) kuang->sprite = selectit;
    if (im) im->color = kInUseAtStart;
    if (button_) button_->interactable = false;
  }
}

void useButtom::update() {
  waittime -= time().deltaTime;
  if (waittime > 0) return;
  waittime = 0.2f;
  if (!nsm) return;
  if (nsm->nowsave.nowsword == swordNumber) {
    // The comparison avoids assigning the same path again on every refresh.
    if (kuang && kuang->sprite != haveSelected) kuang->sprite = haveSelected;
    if (im) im->color = kInUse;
    if (button_) button_->interactable = false;
  } else if (owned(*nsm, swordNumber)) {
    if (kuang && kuang->sprite != selectit) kuang->sprite = selectit;
    if (group_) group_->alpha = 1;
    if (im) im->color = kWhite;
    if (button_) button_->interactable = true;
  }
}

void useButtom::selectIt() {
  if (!nsm) return;
  if (!owned(*nsm, swordNumber)) {
    log::error("useButtom: weapon " + std::to_string(swordNumber) + " is not owned");
    return;
  }
  // Only the record changes here; the frames and colours of this control and of the previously
  // selected one follow at their next refresh, within about 0.2 s.
  nsm->changeSword(swordNumber);
}

// --- skinpowerbutton ---------------------------------------------------------------------------

void skinpowerbutton::start() {
  button_ = Ref<Button>(gameObject()->getComponent<Button>());
  group_ = Ref<CanvasGroup>(gameObject()->getComponent<CanvasGroup>());
  show(nsm && owned(*nsm, swordNumber));
}

void skinpowerbutton::update() {
  wait -= time().deltaTime;
  if (wait > 0) return;
  wait = 0.2f;
  // Once shown, the control is never hidden again.
  if (nsm && owned(*nsm, swordNumber)) show(true);
}

void skinpowerbutton::show(bool visible) {
  if (group_) group_->alpha = visible ? 1.f : 0.f;
  if (button_) button_->interactable = visible;
  // The effect is a separate object, so it is switched on and off, while the control itself stays
  // active and goes on polling.
  if (par && par->activeSelf() != visible) par->setActive(visible);
}

}  // namespace heft::game
