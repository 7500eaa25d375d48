/*
 * Plays timed scale changes after a hit and shifts eyes toward a target. The three hit reactions
 * run alike: start() hands the transform to squash_, a collision that passes reactsToProps()
 * starts the coroutine, and bigging_ turns further hits away until the coroutine clears it. They
 * differ in when that happens and in what moves besides the body. The eyes work apart from this:
 * trigger callbacks store a target, and update() places the eyes for it.
 */
#include "game/level_objects/faces.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/level_objects/level_object_util.h"

namespace heft::game {

// --- gethitBig -------------------------------------------------------------------------------------

const std::array<SquashStep, 5> gethitBig::kSteps = {{
    {Vec3(2.f), 0.15f, Ease::OutCubic, 0.1f},
    {Vec3(0.5f), 0.2f, Ease::InOutCubic, 0.2f},
    {Vec3(1.3f), 0.2f, Ease::InOutCubic, 0.2f},
    {Vec3(0.8f), 0.2f, Ease::InOutCubic, 0.2f},
    {Vec3(1.f), 0.2f, Ease::OutSine, 0.f},
}};

void gethitBig::start() { squash_.takeRest(*transform()); }

void gethitBig::onCollisionEnter(const Collision& collision) {
  if (bigging_ || !reactsToProps(collision.gameObject)) return;
  startRoutine(gethitBigg());
}

Routine gethitBig::gethitBigg() {
  bigging_ = true;
  // The loop leaves out the last step, which has no wait. The waits add up to 0.1 + 3 × 0.2 = 0.7
  // s, and the first is shorter than its 0.15 s tween, so the squash starts 0.05 s before the
  // swelling would end.
  for (size_t i = 0; i + 1 < kSteps.size(); ++i) {
    squash_.to(*transform(), kSteps[i].factor, kSteps[i].duration, kSteps[i].curve);
    co_await wait(kSteps[i].wait);
  }
  squash_.to(*transform(), kSteps[4].factor, kSteps[4].duration, kSteps[4].curve);
  bigging_ = false;  // the last tween finishes on its own
}

// --- getHitBigContro -------------------------------------------------------------------------------

void getHitBigContro::start() { squash_.takeRest(*transform()); }

void getHitBigContro::onCollisionEnter(const Collision& collision) {
  if (bigging_ || !reactsToProps(collision.gameObject)) return;
  startRoutine(gethitBigg());
}

Routine getHitBigContro::gethitBigg() {
  bigging_ = true;
  const Vec3 stretch(xSmx, ySmx, zSmx), squash(xSm, ySm, zSm);
  Transform& t = *transform();
  squash_.to(t, stretch, 0.15f, Ease::OutCubic);
  co_await wait(0.1f);
  squash_.to(t, squash, 0.2f, Ease::InOutCubic);
  co_await wait(0.2f);
  // Mixing 0.8 of the way to 1 leaves a fifth of the deviation: a stretch of 2 becomes 1.2, and
  // below a squash of 0.5 becomes 0.9.
  squash_.to(t, glm::mix(stretch, Vec3(1), 0.8f), 0.2f, Ease::InOutCubic);
  co_await wait(0.2f);
  squash_.to(t, glm::mix(squash, Vec3(1), 0.8f), 0.2f, Ease::InOutCubic);
  co_await wait(0.2f);
  squash_.to(t, Vec3(1), 0.2f, Ease::OutSine);
  // Unlike gethitBig, this waits out the last tween before new hits are accepted.
  co_await wait(0.2f);
  bigging_ = false;
}

// --- getHitBigFace ---------------------------------------------------------------------------------

void getHitBigFace::start() { squash_.takeRest(*transform()); }

void getHitBigFace::onCollisionEnter(const Collision& collision) {
  if (bigging_ || !reactsToProps(collision.gameObject)) return;
  startRoutine(gethitBigg());
}

Routine getHitBigFace::gethitBigg() {
  bigging_ = true;
  Transform& t = *transform();
  // Eyes and mouth get absolute scales rather than factors of their own rest, so after a reaction
  // they end at kEyesRest and kMouthRest whatever scale the scene gave them.
  for (Transform* e : {eye1.get(), eye2.get()})
    if (e) tween::scale(*e, kEyesWide, 0.15f);
  if (Transform* m = mouth.get()) tween::scale(*m, kMouthOpen, 0.15f);
  const auto& steps = gethitBig::kSteps;
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    squash_.to(t, steps[i].factor, steps[i].duration, steps[i].curve);
    co_await wait(steps[i].wait);
  }
  squash_.to(t, steps[4].factor, steps[4].duration, steps[4].curve);
  for (Transform* e : {eye1.get(), eye2.get()})
    if (e) tween::scale(*e, kEyesRest, 0.3f);
  if (Transform* m = mouth.get()) tween::scale(*m, kMouthRest, 0.15f);
  // This covers the slowest closing tween, the eyes' 0.3 s; with the 0.7 s of steps it makes the
  // 1.0 s.
  co_await wait(0.3f);
  bigging_ = false;
}

// --- eyesMove --------------------------------------------------------------------------------------

void eyesMove::start() {
  // Shifts are measured from these saved places, so they don't add up from frame to frame.
  if (eye1) eye1po_ = eye1->localPosition();
  if (eye2) eye2po_ = eye2->localPosition();
}

void eyesMove::seen(Collider& other) {
  if (other.gameObject()->layer() != kWeaponObjectLayer) return;
  // The weapon itself rather than whichever of its parts came in first.
  Rigidbody* rb = other.attachedRigidbody();
  lookTarget_ = Ref<GameObject>(rb ? rb->gameObject() : other.gameObject());
}

void eyesMove::update() {
  if (lookTarget_) lookat();
}

void eyesMove::lookat() {
  GameObject* target = lookTarget_.get();
  if (!target) return;
  // The way from the weapon, in the axes the eyes move along (their parent's): for a face that is
  // not turned these are the world's, and a turned face still looks toward the weapon.
  const Transform* frame = eye1 ? eye1->parent() : eye2 ? eye2->parent() : nullptr;
  // One frame serves both eyes, eye1's parent if eye1 is set, so their parents should be turned
  // alike.
  const Quat turn = frame ? frame->rotation() : Quat(1, 0, 0, 0);
  const Vec3 d = glm::conjugate(turn) * (transform()->position() - target->transform()->position());
  const float dx = d.x, dy = d.y;
  // With the weapon 2.5 units toward +x, dx is -2.5 and kx is 0.11 × 0.5 = 0.055, so the eye goes
  // to rest.x + 0.055. At dx = 0 the shift is 0, so changing sides causes no jump.
  const float kx = kMaxShift * std::clamp(std::fabs(dx) / kFullAt, 0.f, 1.f);
  const float ky = kMaxShift * std::clamp(std::fabs(dy) / kFullAt, 0.f, 1.f);
  auto place = [&](Transform* eye, const Vec3& rest) {
    if (!eye) return;
    Vec3 p = eye->localPosition();
    p.x = dx >= 0 ? rest.x - kx : rest.x + kx;
    p.y = dy >= 0 ? rest.y - ky : rest.y + ky;
    eye->setLocalPosition(p);
  };
  place(eye1.get(), eye1po_);
  place(eye2.get(), eye2po_);
}

}  // namespace heft::game
