#include "game/level_objects/platforms.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"

namespace heft::game {

// --- bridgeMove ------------------------------------------------------------------------------------

void bridgeMove::start() {
  bornTime = float(time().time);
  body_ = Ref<Rigidbody>(gameObject()->getComponent<Rigidbody>());
  origin_ = transform()->position();
}

void bridgeMove::fixedUpdate() {
  Rigidbody* rb = body_.get();
  if (!rb) return;
  elapsed_ += time().fixedDeltaTime;
  const float t = float(elapsed_);
  const float sign = neg ? -1.f : 1.f;
  if (speed == 0) {
    // cos(0) = 1 for ever would send the bridge off in a straight line.
    add = 0;
    if (!rb->isKinematic()) rb->setVelocity(Vec3(0));
    return;
  }
  add = sign * std::cos(speed * t * 0.5f);
  if (rb->isKinematic()) {
    // The integral of the velocity, placed exactly: no drift however long it swings, and the
    // engine derives the velocity that carries the weapon riding on it.
    transform()->setPosition(origin_ + direction * (sign * force * (2.f / speed) * std::sin(speed * t * 0.5f)));
  } else {
    rb->setVelocity(direction * add * force);
  }
}

// --- spinners --------------------------------------------------------------------------------------

void rotateMe::start() {
  if (!negative) speed = -speed;
  body_ = Ref<Rigidbody>(gameObject()->getComponent<Rigidbody>());
}

void rotateMe::update() {
  if (body_) return;
  const Quat turn = glm::angleAxis(glm::radians(speed * time().deltaTime), kUp);
  transform()->setRotation(turn * transform()->rotation());
}

void rotateMe::fixedUpdate() {
  // Once per step, scaled so that it is as strong as one push a frame at 60 frames a second.
  if (Rigidbody* rb = body_.get()) rb->addTorque(Vec3(speed * 60.f * time().fixedDeltaTime, 0, 0), ForceMode::Acceleration);
}

void transformRotate::update() {
  const Vec3 axis = normalizeOrZero(rotateDirection);
  if (axis == Vec3(0)) return;
  transform()->setLocalRotation(transform()->localRotation() * glm::angleAxis(speed * time().deltaTime, axis));
}

void addtou::start() { rig_ = Ref<Rigidbody>(gameObject()->getComponent<Rigidbody>()); }

void addtou::fixedUpdate() {
  if (Rigidbody* rb = rig_.get()) rb->addRelativeTorque(force);
}

void rotationSu::update() {
  if (cam) transform()->setEulerAngles({0, cam->eulerAngles().y, 0});
}

// --- HJWalk ----------------------------------------------------------------------------------------

float HJWalk::targetFor(float pitch) const {
  float a = pitch > 180.f ? pitch - 360.f : pitch;
  // Mirror first, then keep inside the limits: clamping first and negating after would turn the
  // range inside out for limits that are not symmetric.
  if (negative) a = -a;
  if (!HJ) return a;
  float lo = HJ->limits().min + 5.f, hi = HJ->limits().max - 5.f;
  if (lo > hi) lo = hi = 0.5f * (HJ->limits().min + HJ->limits().max);
  return std::clamp(a, lo, hi);
}

void HJWalk::update() {
  if (!HJ || !TR) return;
  JointSpring s = HJ->spring();
  const float target = targetFor(TR->localEulerAngles().x);
  if (s.targetPosition == target) return;
  s.targetPosition = target;
  HJ->setSpring(s);
}

// --- conveyor --------------------------------------------------------------------------------------

void autoBoxGroup::start() {
  if (!fromm || !too) return;
  from = fromm->position();
  to = too->position();
  GameObject* tpl = autobox.get(world());
  if (!tpl) {
    log::warning("autoBoxGroup '" + gameObject()->name() + "': no box template '" + autobox.name + "'");
    return;
  }
  const float d = glm::distance(from, to);
  const Vec3 velocity = normalizeOrZero(to - from) * speed;
  for (int i = 0; i < accout; ++i) {
    // Under the group, so that rebuilding the level takes the boxes with it.
    GameObject* box = instantiate(*tpl, from + float(i) * (to - from) / float(accout), fromm->rotation(), gameObject());
    if (auto* walk = box->getComponent<autowalkBox>()) {
      walk->speed = velocity;
      walk->from = from;
      walk->to = to;
      walk->dis = d;
    }
  }
}

void autowalkBox::start() { rig_ = Ref<Rigidbody>(gameObject()->getComponent<Rigidbody>()); }

void autowalkBox::fixedUpdate() {
  Rigidbody* rb = rig_.get();
  if (!rb) return;
  rb->setVelocity(speed);
  // Judged by how far along the line it has come: a box knocked sideways is still sent back when
  // it passes the end, not when its straight-line distance from the start does.
  const Vec3 line = normalizeOrZero(to - from);
  if (glm::dot(rb->position() - from, line) > dis) transform()->setPosition(rb->position() - (to - from));
}

// --- lift and pong ---------------------------------------------------------------------------------

void lift::onCollisionEnter(const Collision& collision) {
  if (dropped_ || !reactsToProps(collision.gameObject)) return;
  dropped_ = true;
  if (auto* rb = gameObject()->getComponent<Rigidbody>()) {
    rb->setUseGravity(true);
    rb->setKinematic(false);
  }
  for (const Ref<GameObject>& b : brother)
    if (b)
      if (auto* rb = b->getComponent<Rigidbody>()) rb->setUseGravity(true);
}

void pong::update() {
  wait_ -= time().deltaTime;
  if (wait_ > 0) return;
  lessLog_.debug(time(), "less");
  wait_ = t_;
}

void pong::onCollisionStay(const Collision& collision) {
  stayLog_.debug(time(), "stay");
  if (!collision.rigidbody || !reactsToProps(collision.gameObject)) return;
  if (!bodies_.firstTime(collision.rigidbody->handle())) return;
  collision.rigidbody->addForce(Vec3(0, kLift, 0));
}

// --- grass and text --------------------------------------------------------------------------------

void movegrass::onTriggerEnter(Collider& other) {
  log::debug("hey");
  if (other.gameObject()->layer() == kWeaponObjectLayer) tween::rotateLocal(*transform(), Vec3(90, 0, 0), 0.8f);
}

void movegrass::onTriggerExit(Collider& other) {
  if (other.gameObject()->layer() == kWeaponObjectLayer) tween::rotateLocal(*transform(), Vec3(0, 0, 0), 0.8f);
}

void shan::start() {
  textt_ = Ref<Text>(gameObject()->getComponent<Text>());
  if (textt_) startRoutine(shanshan());
}

Routine shan::shanshan() {
  for (;;) {
    if (Text* t = textt_.get()) tween::fade(*t, 1.f, 0.7f);
    co_await wait(1.f);
    if (Text* t = textt_.get()) tween::fade(*t, 0.f, 0.7f);
    co_await wait(1.f);
  }
}

}  // namespace heft::game
