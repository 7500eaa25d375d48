/*
 * Drives a creature that trails a "ball" and lunges at it. The first ball to enter its trigger
 * becomes the father; from then on update walks the creature to random places around it while a
 * countdown runs, and at zero switches to strike and starts strikee. A collision that counts ends
 * a strike and restarts the countdown, or outside a strike starts a dash. The frame step, the
 * collision handler and the routines work together through mystate, striking and hitBigging.
 */
#include "game/level_objects/creatures.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/tween/tweens.h"

namespace heft::game {
namespace {

std::string text(const Vec3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace

void cubb::start() {
  mystate = state::follow;
  targetState = state::follow;
  body_ = Ref<Rigidbody>(gameObject()->getComponent<Rigidbody>());
  squash_.takeRest(*transform());
}

// Needs a father; update returns early without one. Both offsets are whole numbers from -6 to 5,
// ends included: a father at (10, 1, 4) with offsets -6 and 5 gives (4, 1, 9).
void cubb::chooseWalkToPlace() {
  std::uniform_int_distribution<int> offset(-6, 5);
  const int a = offset(random_), b = offset(random_);
  walkToPlace = father->transform()->position() + Vec3(float(a), 0, float(b));
  placeLog_.debug(world().time(), "cubb walks to " + text(walkToPlace));
}

void cubb::update() {
  if (!father) return;  // a destroyed father counts as none
  if (mystate == state::follow) followStep();
  const Time& clock = world().time();
  if (mystate != state::strike) time -= clock.deltaTime;
  // Changing the state in the same step makes strikee start once per strike, not once per frame.
  // The look-at tween is killed first, or it would go on turning the creature against the strike's
  // own turns.
  if (time <= 0 && mystate != state::strike) {
    mystate = state::strike;
    follow_.kill();
    startRoutine(strikee());
  }
}

void cubb::followStep() {
  Transform& t = *transform();
  if (!haveWalkToPlace) {
    chooseWalkToPlace();
    haveWalkToPlace = true;
  }
  // One look-at tween at a time: the one of the last frame ends where it got to.
  follow_.kill();
  follow_ = tween::lookAt(t, walkToPlace, 0.9f);
  // Replaces the whole velocity with the forward direction every frame, so the walk is a steady 1
  // unit per second and any speed from a push or a fall is lost.
  if (Rigidbody* rb = body_.get()) rb->setVelocity(t.forward());
  if (glm::distance(t.position(), walkToPlace) <= kNearTarget) chooseWalkToPlace();
  const Vec3 e = t.eulerAngles();
  const float pitch = signedDegrees(e.x), roll = signedDegrees(e.z);
  // One axis over the limit halves both, and this repeats each frame until both are within it. The
  // angles are signed first: -10 read as 350 would halve to 175, not -5.
  if (std::fabs(pitch) > kTiltLimit || std::fabs(roll) > kTiltLimit) t.setEulerAngles({pitch / 2, e.y, roll / 2});
}

void cubb::onTriggerEnter(Collider& other) {
  if (!father && other.gameObject()->name() == "ball") father = Ref<GameObject>(other.gameObject());
}

void cubb::onCollisionEnter(const Collision& collision) {
  if (!reactsToProps(collision.gameObject)) return;
  startRoutine(gethitBig());
  // strikee is not stopped here: it sees the new state when its current lunge ends.
  if (mystate == state::strike) {
    mystate = state::follow;
    time = kCalmDown;
  } else if (GameObject* f = father.get()) {
    startRoutine(getHitRun(f->transform()->position()));
  }
  // With no father there is nobody to dash at: the squash alone.
}

Routine cubb::strikee() {
  Transform& t = *transform();
  for (;;) {
    // Tested once per lunge, which takes 1.05 s and one frame, so a hit or a lost father takes
    // effect only between lunges.
    if (mystate != state::strike || !father) break;
    striking = true;
    const Vec3 f = father->transform()->position();
    // The target is taken at the creature's own height, so it turns without tilting up or down.
    tween::lookAt(t, Vec3(f.x, t.position().y, f.z), 0.4f);
    co_await wait(0.4f);
    // Only the yaw is kept, so the last turn of the lunge also brings pitch and roll back to 0.
    const Vec3 roAngle(0, t.eulerAngles().y, 0);
    co_await nextFrame();
    tween::move(t, t.position() + t.forward() * kLunge, 0.5f).setEase(Ease::OutQuad);
    tween::rotate(t, t.eulerAngles() + Vec3(-15, 0, 0), 0.2f);
    co_await wait(0.2f);
    tween::rotate(t, roAngle + Vec3(30, 0, 0), 0.3f);
    co_await wait(0.3f);
    tween::rotate(t, roAngle, 0.15f);
    co_await wait(0.15f);
  }
  striking = false;
  // A father that went away ends the strike: the creature goes back to following (and waits for
  // a new father).
  if (mystate == state::strike) mystate = state::follow;
}

Routine cubb::getHitRun(Vec3 hit) {
  if (striking) co_return;
  Transform& t = *transform();
  const Vec3 d = normalizeOrZero(hit - t.position());
  // Not normalized again after dropping y: a direction of (0.6, 0.8, 0) gives a dash of 0.6 times
  // kLunge, and a father straight overhead gives none.
  const Vec3 flat(d.x, 0, d.z);
  tween::lookAt(t, t.position() + flat, 0.2f);
  co_await wait(0.15f);
  const Vec3 roAngle(0, t.eulerAngles().y, 0);
  co_await nextFrame();
  tween::move(t, t.position() + flat * kLunge, 0.5f).setEase(Ease::OutQuad);
  co_await wait(0.2f);
  tween::rotate(t, roAngle + Vec3(30, 0, 0), 0.3f);
  co_await wait(0.3f);
  tween::rotate(t, roAngle, 0.15f);
  co_await wait(0.15f);
}

Routine cubb::gethitBig() {
  // Hits during the squash are ignored, so two runs never fight over the scale. The flag clears
  // about 0.7 s in, as the last step back to 1 begins.
  if (hitBigging) co_return;
  hitBigging = true;
  Transform& t = *transform();
  squash_.to(t, Vec3(2.f), 0.15f, Ease::OutCubic);
  co_await wait(0.1f);
  squash_.to(t, Vec3(0.5f), 0.2f, Ease::InOutCubic);
  co_await wait(0.2f);
  squash_.to(t, Vec3(1.3f), 0.2f, Ease::InOutCubic);
  co_await wait(0.2f);
  squash_.to(t, Vec3(0.8f), 0.2f, Ease::InOutCubic);
  co_await wait(0.2f);
  squash_.to(t, Vec3(1.f), 0.2f, Ease::OutSine);
  hitBigging = false;
}

Routine cubb::shake() {
  rotating = true;
  Transform& t = *transform();
  // Each step is an offset from this starting angle, not from the step before: a yaw of 90 goes to
  // 30, 140, 50, 120 and back to 90.
  const Vec3 r = t.eulerAngles();
  const struct { Vec3 by; float d; } steps[] = {
      {{0, -60, 0}, 0.1f}, {{0, 50, 0}, 0.2f}, {{0, -40, 0}, 0.2f}, {{0, 30, 0}, 0.2f}, {{0, 0, 0}, 0.2f}};
  for (const auto& s : steps) {
    tween::rotate(t, r + s.by, s.d).setEase(Ease::InOutSine);
    co_await wait(s.d);
  }
  rotating = false;
}

Routine cubb::wobble() {
  rotating = true;
  Transform& t = *transform();
  const Vec3 r = t.eulerAngles();
  const struct { Vec3 by; float d; } steps[] = {
      {{-2, 0, 10}, 0.1f}, {{10, 0, -3}, 0.2f}, {{-6, 0, -5}, 0.2f}, {{-5, 0, 4}, 0.2f}, {{0, 0, 0}, 0.2f}};
  for (const auto& s : steps) {
    tween::rotate(t, r + s.by, s.d).setEase(Ease::InOutSine);
    co_await wait(s.d);
  }
  rotating = false;
}

Routine cubb::waddle() {
  log::debug("cubb targetState " + std::to_string(int(targetState)));
  Transform& t = *transform();
  // The two turns of 10 degrees cancel out, so each pass ends at the roll it began with.
  // targetState is read once per pass, so a change can take up to a second to show.
  while (targetState == state::follow) {
    log::debug("walking");
    mystate = state::follow;
    tween::rotateBy(t, Vec3(0, 0, -10), 0.3f).setEase(Ease::OutSine);
    co_await wait(0.5f);
    tween::rotateBy(t, Vec3(0, 0, 10), 0.3f).setEase(Ease::OutSine);
    co_await wait(0.5f);
  }
  tween::rotate(t, Vec3(0, 0, 0), 0.15f).setEase(Ease::OutSine);
  co_await wait(0.15f);
  mystate = targetState;
}

}  // namespace heft::game
