/*
 * Switches the weapon, cameras, backdrops and button between a menu look and a play look. The
 * weapon is not made here: takeWeapon copies it from levelManager, and update() follows when the
 * loader replaces it. noplaying starts the hover, toplaying changes the screen and frees rotation,
 * and realPlay hands the weapon to gravity, so full play needs the last two. Flights clear
 * `moving` while a tween drives the weapon, then two routines stop it and resume the hover.
 */
#include "game/sword/sword_state.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/camera/camera_framing.h"
#include "game/flow/level_manager.h"
#include "game/save/legacy/gamesave_manager.h"
#include "game/ui/ui_control.h"

namespace heft::game {

namespace {

void unlockRotation(Rigidbody* rb) {
  if (rb) rb->setConstraints(rb->constraints() & ~uint32_t(kFreezeRotation));
}
}  // namespace

void swordState::takeWeapon() {
  // A living weapon is kept, so a caller that wants the loader's newer one must empty `sword`
  // first, as update() does.
  if (sword && !sword->isDestroyed()) return;
  if (levelManager* lm = lvman.get(); lm && lm->playingsword) {
    sword = lm->playingsword;
    rigid = Ref<Rigidbody>(sword->getComponent<Rigidbody>());
  }
}

void swordState::start() {
  lvman = Ref<levelManager>(gameObject()->getComponent<levelManager>());
  gsm = Ref<gamesaveManager>(gameObject()->getComponent<gamesaveManager>());
  // Needs lvman from above, and has to precede noplaying, which switches gravity off through
  // rigid.
  takeWeapon();
  playing = false;
  noplaying();
}

void swordState::update() {
  // The loader replaces the weapon on every spawn; follow it (a Ref test, no name lookup).
  if (!sword || (lvman && lvman->playingsword && lvman->playingsword.get() != sword.get())) {
    // Both refs are emptied: a kept sword would make takeWeapon return early, and a kept rigid
    // would go on bobbing the old body.
    sword = nullptr;
    rigid = nullptr;
    takeWeapon();
  }
  if (sword && !rigid) rigid = Ref<Rigidbody>(sword->getComponent<Rigidbody>());
  if (moving && rigid) {
    // Speed is the cosine, so height follows the sine: after about 1.57 s the speed is 0 and the
    // weapon is 0.2 units above its start.
    rigid->setVelocity({0, 0.2f * std::cos(now() - moveStartTime), 0});
    if (rigid->useGravity()) rigid->setUseGravity(false);
  }
}

GameObject* swordState::checkpointObject() const {
  const levelManager* lm = lvman.get();
  const gamesaveManager* g = gsm.get();
  if (!lm || !g) return nullptr;
  if (GameObject* p = lm->revivePointObject(g->nowlevel, g->revivePoint)) return p;
  // Falls back to the level's first point: if point 4 is saved but has no object, point 0 is used.
  return lm->revivePointObject(g->nowlevel, 0);
}

void swordState::moveClose() { glideCameras(mainCam.get(), swordCam.get(), kFramingClose); }
void swordState::moveLittleClose() { glideCameras(mainCam.get(), swordCam.get(), kFramingLittleClose); }
void swordState::movefar() { glideCameras(mainCam.get(), swordCam.get(), kFramingFar); }

void swordState::lookSword() {
  // Comes first so that the rig is given the weapon in play even when the old one has been
  // destroyed.
  takeWeapon();
  if (FollowRig* rig = autoc.get()) rig->setTarget(sword ? sword->transform() : nullptr);
  setCullingMask(swordCam.get(), kMaskWeapon);
}

void swordState::lookSomething(GameObject& target) {
  if (FollowRig* rig = autoc.get()) rig->setTarget(target.transform());
}

void swordState::lookRevive() {
  if (FollowRig* rig = autoc.get()) {
    GameObject* point = checkpointObject();
    rig->setTarget(point ? point->transform() : nullptr);
  }
  setCullingMask(swordCam.get(), kMaskRevive);
}

void swordState::flyTo(GameObject& target, float height) {
  // With moving still set, update() would write a velocity each frame while the tween sets the
  // position. The two routines wait as long as the tween runs, 1 s.
  moving = false;
  if (GameObject* s = sword.get())
    tween::move(*s->transform(), target.transform()->position() + Vec3(0, height, 0), 1.f).setEase(Ease::InOutSine);
  startRoutine(waitmoving(1));
  startRoutine(speedZero(1));
}

void swordState::swordmoveupdown(GameObject& target) { flyTo(target, 3); }
void swordState::swordmoveupdownlow(GameObject& target) { flyTo(target, 2); }

void swordState::moveudre() {
  if (GameObject* cp = checkpointObject()) swordmoveupdown(*cp);
}

// `moving` is not touched, so the weapon keeps hovering behind the play view until realPlay.
void swordState::toplaying() {
  if (uiControl* u = uicon.get()) u->teachin();
  if (GameObject* g = swordCam.get()) g->setActive(false);
  if (Image* b = bg1.get()) tween::fade(*b, 0, 0.4f);
  movefar();
  if (Image* b = bg2.get()) tween::fade(*b, 1, 0.4f);
  if (GameObject* b = button.get()) b->setActive(false);
  playing = true;
  unlockRotation(rigid.get());
}

void swordState::noplaying() {
  if (GameObject* g = swordCam.get()) g->setActive(true);
  if (Image* b = bg1.get()) tween::fade(*b, 1, 0.2f);
  moveLittleClose();
  if (Image* b = bg2.get()) tween::fade(*b, 0, 0.2f);
  if (rigid) rigid->setUseGravity(false);
  // Restarts the bob from the weapon's present height, with the speed at its upward peak.
  moveStartTime = now();
  if (GameObject* b = button.get()) b->setActive(true);
  playing = false;
  moving = true;
}

void swordState::realPlay() {
  takeWeapon();
  // The only place in this component that turns gravity on; update() only turns it off, and does
  // so while moving is set, hence the line that clears it.
  if (rigid) rigid->setUseGravity(true);
  moving = false;
}

void swordState::topower() { startRoutine(toPowerUp()); }
void swordState::toStartt() { startRoutine(toStart()); }

Routine swordState::toPowerUp() {
  GameObject* rig = cameraRig.get();
  GameObject* f = forge.get();
  if (rig && f) turnRigTowards(*rig, *f);
  co_await wait(0.5f);
  moveClose();
  // The forge is fetched again instead of reusing `f`, because the object may be destroyed while
  // the routine is suspended.
  if (GameObject* f2 = forge.get()) swordmoveupdownlow(*f2);
  co_await wait(1.f);
  // Reached 1 s after take-off, so the rig turns to the forge as the weapon gets there.
  if (FollowRig* r = autoc.get()) r->setTarget(forge ? forge->transform() : nullptr);
}

Routine swordState::toStart() {
  // Points the rig back at the weapon, since toPowerUp leaves it on the forge.
  lookSword();
  moveudre();
  moveLittleClose();
  if (GameObject* rig = cameraRig.get()) tween::rotate(*rig->transform(), Vec3(0, 0, 0), 1.f);
  co_await wait(0.5f);
}

Routine swordState::waitmoving(float seconds) {
  co_await wait(seconds);
  // Uses the member after the wait, so if the loader swapped the weapon during the flight, the new
  // body is the one stopped.
  if (rigid) rigid->setVelocity({0, 0, 0});
  moving = true;
  moveStartTime = now();
}

Routine swordState::speedZero(float seconds) {
  co_await wait(seconds);
  if (rigid) {
    rigid->setVelocity({0, 0, 0});
    // Clears any spin picked up before or during the flight, which would otherwise carry on into
    // the hover.
    rigid->setAngularVelocity({0, 0, 0});
  }
}

}  // namespace heft::game
