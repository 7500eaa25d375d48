#include "game/checkpoints/death_revival.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "game/checkpoints/revive_point.h"
#include "game/common/panels.h"
#include "game/common/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/game_state_manager.h"
#include "game/sword/cb_game_controller.h"
#include "game/sword/sword_manager.h"
#include "game/ui/audio_music.h"
#include "game/ui/overlays.h"
#include "game/ui/ui_control.h"

namespace heft::game {

namespace {

constexpr float kFirstSnapshotWait = 0.2f;
constexpr float kBetweenSnapshots = 1.5f;
constexpr float kGlideSeconds = 0.5f;
constexpr Vec3 kHoverAbove{0, 0.5f, 0};

}  // namespace

// --- youdead --------------------------------------------------------------------------------------

void youdead::start() {
  sm = managerRef<swordManager>(world());
  amm_ = managerRef<AudioMusicM>(world());
  revive_ = managerRef<revive>(world());
  gsm_ = managerRef<gameStateManager>(world());
  presenter_.find(world());
}

void youdead::onCollisionEnter(const Collision& collision) { touched(collision.layer, true); }

void youdead::onTriggerEnter(Collider& other) { touched(other.gameObject()->layer(), false); }

void youdead::touched(int layer, bool solid) {
  // The presenter says whether play runs: swordManager, or swordState in the older flow's scene.
  if (layer != kWeaponLayer || !(sm ? sm->playing : presenter_.running())) return;
  // Past a passed level's flag the run is over: rolling on into the void must not end it again
  // (a revival would rebuild the next level around the old level's positions).
  if (gsm_ && gsm_->levelPassed()) return;
  log::debug("youdead");
  if (amm_) {
    if (solid) amm_->swordCollision();
    else amm_->dead();
  }
  if (revive_) revive_->youdead();
}

// --- revive ---------------------------------------------------------------------------------------

void revive::start() {
  sm_ = managerRef<swordManager>(world());
  gsm_ = managerRef<gameStateManager>(world());
  uic_ = managerRef<uiControl>(world());
  spui_ = managerRef<specialUI>(world());
  lm_ = managerRef<levelManager>(world());
  recording_ = startRoutine(getNewRevivePoint());
}

void revive::update() {
  if (!sword && sm_ && sm_->playingsword) sword = sm_->playingsword;
  changePoint();
}

Routine revive::getNewRevivePoint() {
  while (getingRevivePoint) {
    co_await wait(kFirstSnapshotWait);
    std::rotate(revivePoint.rbegin(), revivePoint.rbegin() + 1, revivePoint.rend());
    std::rotate(reviverotation.rbegin(), reviverotation.rbegin() + 1, reviverotation.rend());
    // Without a weapon in play entry 0 keeps its value (now also in entry 1).
    // The older flow's loader hands the weapon over itself (there is no swordManager).
    if ((sm_ && sm_->playingsword) || (!sm_ && sword)) {
      GameObject* weapon = sword ? sword.get() : sm_->playingsword.get();
      revivePoint[0] = weapon->transform()->position();
      reviverotation[0] = weapon->transform()->rotation();
    }
    co_await wait(kBetweenSnapshots);
  }
}

void revive::youdead() {
  GameObject* weapon = sword ? sword.get() : (sm_ ? sm_->playingsword.get() : nullptr);
  if (GameObject* burst = deathBurst.empty() || !weapon ? nullptr : deathBurst.get(world()))
    instantiate(*burst, weapon->transform()->position(), Quat(1, 0, 0, 0));
  world().time().timeScale = 0;
  if (spui_) spui_->deadin();
}

void revive::startRevive() {
  log::debug("hey");
  if (gsm_) gsm_->reloadLevelrevive();
  else if (levelManager* lm = lm_.get()) lm->reloadLevelrevive();  // the older flow's loader
  if (control) control->setEnabled(false);
  getingRevivePoint = false;
  if (uic_) uic_->revivein();
  if (spui_) spui_->deadout();
  // A campfire offer still up from before the death would cover the weapon being placed: it is
  // left as "Not now" does (pads and play view back). Landing on a closed campfire offers it again.
  if (gsm_ && uic_ && uic_->showing(uic_->buyrevivep)) gsm_->buyreviveout();
  reviving = true;
  if (sword) {
    if (auto* body = sword->getComponent<Rigidbody>()) {
      body->setVelocity(Vec3(0));
      body->setAngularVelocity(Vec3(0));
    }
    setWeaponLive(false);
  }
  world().time().timeScale = 1;
}

void revive::setWeaponLive(bool live) {
  sword->setLayerRecursively(live ? kWeaponLayer : kRevivalLayer);
  for (Rigidbody* body : sword->getComponentsInChildren<Rigidbody>(true)) {
    body->setUseGravity(live);
    body->setKinematic(!live);
  }
}

void revive::changePoint() {
  if (!reviving) return;
  changingtime -= time().deltaTime;
  if (changingtime > 0) return;
  changingtime = kGlideSeconds;
  const int a = slider ? std::clamp(int(std::floor(slider->value())), 0, kHistory - 1) : 0;
  int b = a;
  while (b >= 0 && revivePoint[size_t(b)] == Vec3(0)) --b;
  // Nothing recorded at or below the choice (revived before the first snapshot): the weapon
  // stays where it is.
  if (b < 0 || !sword) return;
  targetPosition = revivePoint[size_t(b)] + kHoverAbove;
  glide_.kill();
  turn_.kill();
  glide_ = tween::move(*sword->transform(), targetPosition, kGlideSeconds).setEase(Ease::InOutQuad);
  turn_ = tween::rotateLocal(*sword->transform(), reviverotation[size_t(b)], kGlideSeconds).setEase(Ease::InOutQuad);
  log::debug("revive: gliding to (" + std::to_string(targetPosition.x) + ", " + std::to_string(targetPosition.y) + ", " +
            std::to_string(targetPosition.z) + ")");
}

void revive::clearHistory() {
  revivePoint.assign(kHistory, Vec3(0));
  reviverotation.assign(kHistory, Quat(1, 0, 0, 0));
}

void revive::reviveYou() {
  reviving = false;
  if (control) control->setEnabled(true);
  if (uic_) uic_->reviveout();
  getingRevivePoint = true;
  // The weapon drops from wherever the glide has brought it so far.
  glide_.kill();
  turn_.kill();
  if (sword) {
    setWeaponLive(true);
    if (auto* body = sword->getComponent<Rigidbody>()) {
      body->setVelocity(Vec3(0));
      body->setAngularVelocity(Vec3(0));
    }
  }
  clearHistory();
  // One recording at a time: a cycle still waiting from before the revival would otherwise go on
  // beside the new one and fill the history twice as fast.
  stopRoutine(recording_);
  recording_ = startRoutine(getNewRevivePoint());
}

}  // namespace heft::game
