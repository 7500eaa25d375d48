/*
 * Three independent hazard behaviours, driven by a countdown, a collision and a trigger.
 */
#include "game/checkpoints/hazards.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/checkpoints/revive_point.h"

namespace heft::game {

void waitDie::update() {
  wtime -= time().deltaTime;
  // The flag lets the removal be requested once only, even if update runs again. With the default
  // time of 0 the first update removes the object.
  if (wtime > 0 || gone_) return;
  gone_ = true;
  world().destroy(gameObject());
}

void attackWillDead::onCollisionEnter(const Collision& collision) {
  log::debug("godowndown");
  if (collision.gameObject && collision.gameObject->compareTag("interactive")) world().destroy(gameObject());
}

void onenterrotate::start() {
  Rigidbody* body = gameObject()->getComponent<Rigidbody>();
  // The object's own body comes first, then one on a parent.
  body_ = Ref<Rigidbody>(body ? body : gameObject()->getComponentInParent<Rigidbody>());
}

void onenterrotate::onTriggerEnter(Collider& other) {
  if (other.gameObject()->layer() != kWeaponLayer) return;
  log::debug("youdead");
  if (!body_) return;
  body_->addRelativeTorque(direction * force * 1'000'000.f);
  // Sets the spin outright, so entering again does not add to it. `direction` is not normalised:
  // its length scales the rate.
  body_->setAngularVelocity(direction * force);
}

}  // namespace heft::game
