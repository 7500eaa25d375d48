/*
 * Creates, swaps, hovers and flies the weapon in play, and keeps a display copy over the forge.
 * The `moving` flag decides who drives the weapon: while it is set, update() writes the velocity
 * and holds gravity off; realPlay clears it for physics, and flyTo clears it while a tween drives
 * the position. Weapons come from createSword, by index into the save store's records. The cached
 * rigid has to follow playingsword at each swap, because hovering and gravity act through it.
 */
#include "game/common/layers.h"
#include "game/sword/sword_manager.h"

#include <cmath>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "game/flow/game_state_manager.h"
#include "game/save/new_save_manager.h"

namespace heft::game {
namespace {

Rigidbody* bodyOf(const Ref<GameObject>& g) { return g ? g->getComponent<Rigidbody>() : nullptr; }

void unlockRotation(Rigidbody* rb) {
  // Clears only the rotation bits, so any position freeze on the body stays.
  if (rb) rb->setConstraints(rb->constraints() & ~uint32_t(kFreezeRotation));
}
}  // namespace

int swordManager::currentSwordIndex() const { return nsm ? nsm->nowsave.nowsword : 0; }

GameObject* swordManager::checkpointObject() const {
  if (!nsm) return nullptr;
  const newSave& s = nsm->nowsave;
  return world().find("revive" + std::to_string(s.nowlevel) + "_" + std::to_string(s.nowrevivePoint));
}

GameObject* swordManager::createSword(int index) const {
  // The sign is tested before the index is cast to size_t, where -1 would become a huge number.
  // With three records, 0 to 2 pass.
  if (!nsm || index < 0 || index >= int(nsm->nowsave.swords.size())) {
    log::error("swordManager: no weapon record " + std::to_string(index));
    return nullptr;
  }
  const std::string& name = nsm->nowsave.swords[size_t(index)].name;
  GameObject* tpl = Assets::of(world()).loadTemplate(name);
  if (!tpl) return nullptr;
  return instantiate(*tpl);
}

void swordManager::start() {
  if (auto* gsm = gameObject()->getComponent<gameStateManager>(); gsm && gsm->playingSword) {
    playingsword = gsm->playingSword;
    rigid = Ref<Rigidbody>(bodyOf(playingsword));
  }
  playing = false;
  // Comes after rigid is taken, so that gravity can be switched off on the weapon found above.
  noplaying();
}

void swordManager::update() {
  if (playingsword && !rigid) rigid = Ref<Rigidbody>(bodyOf(playingsword));
  const float t = now();
  if (moving && rigid) {
    // The speed 0.2 × cos(t) integrates to a height of 0.2 × sin(t): the weapon sways 0.2 units
    // either side of where it began, once in about 6.3 s. Zero x and z speeds keep it from
    // drifting.
    rigid->setVelocity({0, 0.2f * std::cos(t - moveStartTime), 0});
    if (rigid->useGravity()) rigid->setUseGravity(false);
  }
  if (powerupingSword && forgerigid) {
    forgerigid->setVelocity({0, 0.2f * std::cos(t - forgeStartTime), 0});
    if (forgerigid->useGravity()) forgerigid->setUseGravity(false);
  }
  // This applies during a flight too, when moving is false, so the body can gather falling speed
  // under the tween. The routines started by flyTo clear that speed on arrival.
  if (!moving && rigid && rigid->gameObject()->layer() == kWeaponLayer && !rigid->useGravity()) rigid->setUseGravity(true);
}

void swordManager::makeNewSwordToSave() {
  if (playingsword) world().destroy(playingsword.get());
  GameObject* s = createSword(currentSwordIndex());
  playingsword = Ref<GameObject>(s);
  if (!s) return;
  if (GameObject* cp = checkpointObject()) s->transform()->setPosition(cp->transform()->position() + Vec3(0, 3, 0));
  moving = true;
  rigid = Ref<Rigidbody>(bodyOf(playingsword));
}

void swordManager::noplaying() {
  if (rigid) rigid->setUseGravity(false);
  playing = false;
  moving = true;
  // Restarts the bob at phase zero, so the present height becomes its middle.
  moveStartTime = now();
}

// Leaves moving alone: the weapon can turn but goes on hovering until realPlay.
void swordManager::toplaying() {
  playing = true;
  unlockRotation(rigid.get());
}

void swordManager::realPlay() {
  // Read from playingsword because rigid is empty for a moment after reloadsword.
  if (Rigidbody* rb = bodyOf(playingsword)) rb->setUseGravity(true);
  unlockRotation(rigid.get());
  // Without this, update() would switch gravity off again in the next frame.
  moving = false;
}

void swordManager::tryagain() {
  if (playingsword) world().destroy(playingsword.get());
  GameObject* s = createSword(currentSwordIndex());
  playingsword = Ref<GameObject>(s);
  // Retaken before the null test, so a failed creation leaves both refs empty rather than keeping
  // the destroyed weapon's body.
  rigid = Ref<Rigidbody>(bodyOf(playingsword));
  if (!s) return;
  if (GameObject* cp = checkpointObject()) s->transform()->setPosition(cp->transform()->position() + Vec3(0, 3, 0));
  if (rigid) {
    rigid->setUseGravity(true);
    unlockRotation(rigid.get());
  }
}

void swordManager::reloadsword() {
  GameObject* old = playingsword.get();
  GameObject* s = createSword(currentSwordIndex());
  // The new weapon is made before the old one goes, so on failure the player keeps the old one.
  // Its pose must be copied before it is destroyed.
  if (!s) return;
  if (old) {
    s->transform()->setPositionAndRotation(old->transform()->position(), old->transform()->rotation());
    world().destroy(old);
  }
  playingsword = Ref<GameObject>(s);
  rigid = nullptr;  // taken from the new weapon in the next frame
}

void swordManager::powerNowSword() { powerIntSword(currentSwordIndex()); }

void swordManager::powerIntSword(int index) {
  // Removes the previous copy first, so copies do not pile up when the player browses weapons.
  delePowersword();
  GameObject* s = createSword(index);
  powerupingSword = Ref<GameObject>(s);
  if (!s) return;
  if (GameObject* f = forge.get()) s->transform()->setPosition(f->transform()->position() + Vec3(0, 2, 0));
  forgerigid = Ref<Rigidbody>(s->getComponent<Rigidbody>());
  if (forgerigid) forgerigid->setUseGravity(false);
  forgeStartTime = now();
}

void swordManager::delePowersword() {
  if (powerupingSword) world().destroy(powerupingSword.get());
  powerupingSword = nullptr;
}

void swordManager::moveudre() {
  log::info("movedre");
  if (GameObject* cp = checkpointObject()) swordmoveupdown(*cp);
}

void swordManager::flyTo(GameObject& target, float height) {
  // Stops update() from writing bob velocities against the tween. The tween and both routines last
  // 1 s; change these times together.
  moving = false;
  if (GameObject* s = playingsword.get())
    tween::move(*s->transform(), target.transform()->position() + Vec3(0, height, 0), 1.f).setEase(Ease::InOutSine);
  startRoutine(waitmoving(1));
  startRoutine(speedZero(1));
}

void swordManager::swordmoveupdown(GameObject& target) { flyTo(target, 3); }
void swordManager::swordmoveupdownlow(GameObject& target) { flyTo(target, 2); }

void swordManager::toStartt() {
  if (GameObject* s = playingsword.get()) s->transform()->setEulerAngles({0, 0, 0});
  startRoutine(toStart());
}

void swordManager::topower() { startRoutine(toPowerUp()); }

Routine swordManager::toPowerUp() {
  co_await wait(0.5f);
  if (GameObject* f = forge.get()) swordmoveupdownlow(*f);
  co_await wait(1.f);
}

Routine swordManager::toStart() {
  moveudre();
  // Longer than the 1 s flight, so the weapon is set upright after it has arrived.
  co_await wait(1.1f);
  if (GameObject* s = playingsword.get()) s->transform()->setEulerAngles({0, 0, 0});
}

Routine swordManager::waitmoving(float seconds) {
  co_await wait(seconds);
  // Looked up after the wait, since the weapon may have been swapped meanwhile.
  if (Rigidbody* rb = bodyOf(playingsword)) rb->setVelocity({0, 0, 0});
  moving = true;
  moveStartTime = now();
  log::info("comeon");
}

Routine swordManager::speedZero(float seconds) {
  co_await wait(seconds);
  if (Rigidbody* rb = bodyOf(playingsword)) {
    rb->setVelocity({0, 0, 0});
    // Stops the spin as well; waitmoving clears only the linear velocity.
    rb->setAngularVelocity({0, 0, 0});
  }
}

}  // namespace heft::game
