/*
 * Turns screen changes into camera moves, layer masks and backdrop fades. The screen methods go
 * through two private helpers: one switches the sword camera object, the other fades both
 * backdrops and can start a framing. The look methods choose what the follow rig tracks, and those
 * for the weapon and the revive point also set the sword camera's mask, which stays until another
 * call changes it. A scene reference is tested before it is dereferenced, so an unset one drops
 * only its own part of the change.
 */
#include "game/camera/camera_manager.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/camera/camera_framing.h"
#include "game/save/new_save_manager.h"
#include "game/sword/sword_manager.h"

namespace heft::game {
void cameraManager::takeWeapon() {
  // A weapon already held is kept, so the call every frame costs little and never replaces it;
  // lookSword is the one that takes a newer weapon.
  if (!playingsword && sm && sm->playingsword) playingsword = sm->playingsword;
}

void cameraManager::start() {
  takeWeapon();
  playing = false;
  noplaying();
}

void cameraManager::update() { takeWeapon(); }

void cameraManager::moveClose() { glideCameras(mainCam.get(), swordCam.get(), kFramingClose); }
void cameraManager::moveLittleClose() { glideCameras(mainCam.get(), swordCam.get(), kFramingLittleClose); }
void cameraManager::movefar() { glideCameras(mainCam.get(), swordCam.get(), kFramingFar); }

void cameraManager::swordCamera(bool on) {
  if (GameObject* g = swordCam.get()) g->setActive(on);
}

void cameraManager::lookSword() {
  // Overwrites even a held weapon. If the presenter has none, the reference empties, the rig loses
  // its target and a later update takes the weapon again.
  if (sm) playingsword = sm->playingsword;
  if (FollowRig* rig = autoc.get()) rig->setTarget(playingsword ? playingsword->transform() : nullptr);
  setCullingMask(swordCam.get(), kMaskWeapon);
}

void cameraManager::settleNow() {
  FollowRig* rig = autoc.get();
  if (!rig) return;
  const bool glide = !rig->snapOnNewTarget;
  // Raised just for the two calls below, then put back, so later target changes glide or snap as
  // they did before.
  rig->snapOnNewTarget = true;
  Transform* target = rig->target.get();
  rig->setTarget(nullptr);  // the same target again would change nothing
  rig->setTarget(target);
  rig->snapOnNewTarget = !glide;
}

void cameraManager::lookSomething(GameObject& target) {
  if (FollowRig* rig = autoc.get()) rig->setTarget(target.transform());
}

void cameraManager::lookRevive() {
  if (!nsm) return;
  // Level 2 with point 1 gives "revive2_1", the same naming that buyRevivePoint::openPoint
  // searches for. A point not found clears the rig's target.
  std::string name = "revive" + std::to_string(nsm->nowsave.nowlevel) + "_" + std::to_string(nsm->nowsave.nowrevivePoint);
  log::debug(name);
  if (FollowRig* rig = autoc.get()) {
    GameObject* point = world().find(name);
    rig->setTarget(point ? point->transform() : nullptr);
  }
  setCullingMask(swordCam.get(), kMaskRevive);
}

// Pass at most one framing flag, since both would start two glides on the same cameras. With
// neither, the framing stays as it is, as the purchase panel needs.
void cameraManager::fadeBackdrops(float a1, float a2, float seconds, bool farFraming, bool littleClose) {
  if (Image* b = bg1.get()) tween::fade(*b, a1, seconds);
  if (farFraming) movefar();
  if (littleClose) moveLittleClose();
  if (Image* b = bg2.get()) tween::fade(*b, a2, seconds);
}

void cameraManager::toplaying() {
  swordCamera(false);
  fadeBackdrops(0, 1, 0.4f, true, false);
  playing = true;
}

void cameraManager::playgameTeach() {
  swordCamera(false);
  fadeBackdrops(0, 1, 0.4f, true, false);
}

void cameraManager::noplaying() {
  takeWeapon();
  swordCamera(true);
  fadeBackdrops(1, 0, 0.2f, false, true);
  playing = false;
}

// Leaves `playing` as it was, because the panel opens in the middle of a run.
void cameraManager::buyrein() {
  swordCamera(true);
  fadeBackdrops(1, 0, 0.2f, false, false);
}

void cameraManager::buyreout() {
  swordCamera(false);
  fadeBackdrops(0, 1, 0.2f, false, false);
}

void cameraManager::toset() {
  if (GameObject* g = setcamera.get()) g->setActive(true);
}
void cameraManager::outset() {
  if (GameObject* g = setcamera.get()) g->setActive(false);
}
void cameraManager::toabout() {
  if (GameObject* g = aboutcamera.get()) g->setActive(true);
}
void cameraManager::outabout() {
  if (GameObject* g = aboutcamera.get()) g->setActive(false);
}

Routine cameraManager::toPowerUp() {
  setCullingMask(swordCam.get(), kMaskWeapon);
  GameObject* rig = cameraRig.get();
  GameObject* f = forge.get();
  if (rig && f) turnRigTowards(*rig, *f);
  if (FollowRig* r = autoc.get()) r->setTarget(f ? f->transform() : nullptr);
  // The turn and the new target are already set; the waits only make the routine last 0.5 + 1 =
  // 1.5 s.
  co_await wait(0.5f);
  co_await wait(1.f);
}

Routine cameraManager::toStart() {
  lookSword();
  moveLittleClose();
  // The turn takes 1 s but the routine ends after 0.5 s, so whatever follows it starts while the
  // rig is still turning.
  if (GameObject* rig = cameraRig.get()) tween::rotate(*rig->transform(), Vec3(0, 0, 0), 1.f);
  co_await wait(0.5f);
}

}  // namespace heft::game
