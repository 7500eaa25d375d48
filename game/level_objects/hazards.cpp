/*
 * Drives level dangers by countdowns, waiting coroutines and small changes per frame or physics
 * step. start() looks up what the later callbacks use and raises intervals that are too short, so
 * it has to run before them. Collisions then count contacts, start falls or remove the object. The
 * tile and the ball each keep a flag, exploding_ or gone_, so that their end is set off only once.
 */
#include "game/level_objects/hazards.h"

#include <algorithm>
#include <string>

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/tween/tweens.h"

namespace heft::game {

// --- bombFloor -------------------------------------------------------------------------------------

void bombFloor::start() { renderer_ = Ref<MeshRenderer>(gameObject()->getComponent<MeshRenderer>()); }

void bombFloor::onCollisionEnter(const Collision& collision) {
  if (collision.layer == kWeaponObjectLayer) ++weaponContacts_;
}

void bombFloor::onCollisionExit(const Collision& collision) {
  if (collision.layer == kWeaponObjectLayer && weaponContacts_ > 0) --weaponContacts_;
}

void bombFloor::fixedUpdate() {
  if (weaponContacts_ <= 0 || exploding_ || !renderer_) return;
  // Each step takes 1% of what is left, so red nears 1 ever more slowly: from 0 it passes 0.95
  // after about 299 steps, since 0.99^299 is just under 0.05. The colour stays when the weapon
  // leaves, and a new contact goes on from there.
  renderer_->setColor(lerp(renderer_->color(), Color(1, 0, 0, 1), kRedPerStep));
}

void bombFloor::update() {
  // Only the colour is tested, not the contact, so a tile has to start with red below 0.95.
  if (exploding_ || !renderer_ || renderer_->color().r < kExplodeRed) return;
  // Once: every further frame at red would double the scale again.
  exploding_ = true;
  log::info("bomp");
  startRoutine(explore());
}

Routine bombFloor::explore() {
  tween::scale(*transform(), transform()->localScale() * 2.f, 0.5f).setEase(Ease::OutCirc);
  // The tile goes a fifth of the way into the 0.5 s tween. OutCirc has then covered about 0.6 of
  // the growth, so it vanishes at roughly 1.6 times its size.
  co_await wait(0.1f);
  world().destroy(gameObject());
}

// --- shell and cannonball ----------------------------------------------------------------------

void shell::start() {
  if (GameObject* tpl = cannonball.get(world())) ball_ = Ref<GameObject>(tpl);
  else log::warning("shell '" + gameObject()->name() + "': no cannonball template '" + cannonball.name + "'");
  // Written as a negated >= so that NaN, for which every comparison is false, is replaced too.
  if (!(wait >= kMinSpawnInterval)) {
    log::warning("shell '" + gameObject()->name() + "': wait " + std::to_string(wait) + " would fire every frame; using " +
                 std::to_string(kMinSpawnInterval) + " s");
    wait = kMinSpawnInterval;
  }
}

void shell::update() {
  time_ -= time().deltaTime;
  if (time_ > 0) return;
  fire();
  // The countdown restarts from the full wait, so a long frame gives one shot and no burst to
  // catch up.
  time_ = wait;
}

void shell::fire() {
  if (!ball_) return;
  GameObject* ball = instantiate(*ball_, gameObject());
  // The ball is placed while still a child of the muzzle, so the offset is in the muzzle's axes.
  // It is then handed to the muzzle's grandparent, or to no parent, so that it doesn't stay
  // attached to the cannon.
  ball->transform()->setLocalPosition({0, -1.33f, 0});
  GameObject* owner = gameObject()->parent() ? gameObject()->parent()->parent() : nullptr;
  ball->transform()->setParent(owner ? owner->transform() : nullptr, true);
}

void cannonball::start() {
  if (auto* rb = gameObject()->getComponent<Rigidbody>()) rb->setVelocity(transform()->forward() * kSpeed);
}

void cannonball::update() {
  time_ -= time().deltaTime;
  if (time_ > 0 || gone_) return;
  gone_ = true;
  world().destroy(gameObject());
}

void cannonball::onCollisionEnter(const Collision& collision) {
  // The weapon is pushed by the hit and the ball flies on; anything else stops it.
  if (collision.layer == kWeaponObjectLayer || gone_) return;
  gone_ = true;
  world().destroy(gameObject());
}

// --- goDownRock ------------------------------------------------------------------------------------

void goDownRock::start() {
  if (smallrock.size() != smalltime.size()) {
    log::warning("goDownRock '" + gameObject()->name() + "': " + std::to_string(smallrock.size()) + " rocks but " +
                 std::to_string(smalltime.size()) + " delays; only the first " +
                 std::to_string(std::min(smallrock.size(), smalltime.size())) + " fall");
  }
}

void goDownRock::onCollisionEnter(const Collision& collision) {
  if (!reactsToProps(collision.gameObject)) return;
  startRoutine(waitGoDown());
  const size_t n = std::min(smallrock.size(), smalltime.size());
  // The small rocks' delays count from the touch, not from the fall of the big rock. A further
  // touch starts the routines again, which only switch on gravity once more.
  for (size_t i = 0; i < n; ++i) startRoutine(goDownSmall(smallrock[i], smalltime[i]));
}

Routine goDownRock::waitGoDown() {
  co_await wait(waittime);
  if (auto* rb = gameObject()->getComponent<Rigidbody>()) rb->setUseGravity(true);
  co_await nextFrame();
}

// The Ref is taken by value because the coroutine outlives the call; the rock may be gone when the
// delay ends, hence the test after it.
Routine goDownRock::goDownSmall(Ref<GameObject> rock, float delay) {
  co_await wait(delay);
  if (!rock) co_return;
  if (auto* rb = rock->getComponent<Rigidbody>()) rb->setUseGravity(true);
}

// --- knifeDong -------------------------------------------------------------------------------------

void knifeDong::start() {
  if (!(time >= kMinSpawnInterval)) {
    log::warning("knifeDong '" + gameObject()->name() + "': cycle " + std::to_string(time) + " s; using " +
                 std::to_string(kMinSpawnInterval) + " s");
    time = kMinSpawnInterval;
  }
  // Delay and cycle are copied here, so later changes to `wait` and `time` have no effect, while
  // `up` and `down` are read anew in each swing.
  startRoutine(dong(wait, time));
}

Routine knifeDong::dong(float delay, float cycle) {
  // Qualified because the member `wait` hides the function.
  co_await heft::wait(delay);
  for (;;) {
    tween::rotateLocal(*transform(), up, 0.6f * cycle);
    co_await heft::wait(0.6f * cycle);
    tween::rotateLocal(*transform(), down, 0.1f * cycle);
    // Covers the chop and the rest: a cycle of 2 s rises for 1.2 s, chops for 0.2 s and rests for
    // 0.6 s.
    co_await heft::wait(0.4f * cycle);
  }
}

// --- smallMonster ----------------------------------------------------------------------------------

void smallMonster::start() {
  hasVillage_ = bool(village);
  // The place is taken once, so the monster heads there even if the village later moves or is
  // destroyed.
  if (hasVillage_) villagePos = village->transform()->position();
}

void smallMonster::update() {
  if (!hasVillage_) return;
  const Vec3 here = transform()->position();
  direction = villagePos - here;
  // Within one step of the village it stops there: no direction to normalize, no jitter about it.
  if (glm::length(direction) <= kStepPerFrame) {
    if (direction != Vec3(0)) transform()->setPosition(villagePos);
    return;
  }
  transform()->setPosition(here + normalizeOrZero(direction) * kStepPerFrame);
}

void smallMonster::onCollisionEnter(const Collision& collision) {
  if (collision.gameObject && collision.gameObject->compareTag("sticks")) world().destroy(gameObject());
}

}  // namespace heft::game
