/*
 * Pushes and slows bodies that overlap water zones. A zone's stay event filters by layer or
 * object, finds the body behind the collider, lets it through once per physics step and adds a
 * current or a lift worked out from the depth of its centre of mass. flotageNew also raises the
 * drags and remembers the old ones until the body's last collider leaves; a body with waterDrag
 * gets them back from that component instead, which goes by the tags of the zones reported in the
 * last step.
 */
#include "game/level_objects/water.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace heft::game {
namespace {

/// The body the collider belongs to (its own object's or an ancestor's: our weapons carry their
/// colliders on their parts).
Rigidbody* bodyOf(Collider& c) { return c.attachedRigidbody(); }

}  // namespace

// --- currents --------------------------------------------------------------------------------------

Vec3 waterFlow::push() const { return normalizeOrZero(transform()->eulerAngles()) * forcee; }

void waterFlow::onTriggerStay(Collider& other) {
  if (other.gameObject()->layer() != kWeaponObjectLayer) return;
  Rigidbody* rb = bodyOf(other);
  if (!rb || !bodies_.firstTime(rb->handle())) return;
  log_.debug(time(), "flow");
  rb->addForce(push());
}

void waterFlow2::onTriggerStay(Collider& other) {
  if (other.gameObject()->layer() != kWeaponObjectLayer) return;
  Rigidbody* rb = bodyOf(other);
  if (!rb || !bodies_.firstTime(rb->handle())) return;
  log_.debug(time(), "waterFlow2 direction");
  // forcee stands on both sides, so for a positive forcee and a unit direction the current pushes
  // only below a speed of 5 along it. With forcee 3 and speed 4, 12 < 15 and the force is 30; at
  // speed 6, 18 is over the limit.
  const float along = glm::dot(rb->velocity(), direction * forcee);
  if (along < 5.f * forcee) rb->addForce(direction * forcee * 10.f);
}

// --- buoyancy --------------------------------------------------------------------------------------

void buoyancyZone::start() {
  if (waterSurface) waterSurfaceY = waterSurface->transform()->position().y;
  if (entireIn) entireInWaterY = entireIn->transform()->position().y;
  if (PhysicsWorld* physics = world().module<PhysicsWorld>()) gravity_ = glm::length(physics->settings().gravity);
  if (!(waterSurfaceY - entireInWaterY > 1e-4f))
    log::warning("buoyancy zone '" + gameObject()->name() + "': the full-immersion marker is not below the surface");
}

// With the surface at 10 and full immersion at 8, y = 9 gives 0.5, 12 gives 0 and 7 gives 1. When
// the two heights nearly meet, a plain in-or-out answer avoids a division by zero.
float buoyancyZone::depthAt(float y) const {
  const float span = waterSurfaceY - entireInWaterY;
  if (std::abs(span) < 1e-4f) return y < waterSurfaceY ? 1.f : 0.f;
  return std::clamp((waterSurfaceY - y) / span, 0.f, 1.f);
}

// A share of 1 carries the body's weight. For atSurface 0.5 at half depth it is 0.5 + 0.9 × 0.5 =
// 0.95, just short of floating; full depth gives 1.4 for any atSurface.
Vec3 buoyancyZone::liftFor(const Rigidbody& body, float y, float atSurface) const {
  const float share = atSurface + (1.4f - atSurface) * depthAt(y);
  return Vec3(0, body.mass() * gravity_ * share, 0);
}

void flotage::onTriggerStay(Collider& other) {
  if (other.gameObject()->layer() != kWeaponObjectLayer) return;
  Rigidbody* rb = bodyOf(other);
  if (!rb || !bodies_.firstTime(rb->handle())) return;
  log_.debug(time(), "flotage");
  rb->addForce(liftFor(*rb, rb->worldCenterOfMass().y, 0.5f));
}

// A count of 0 marks a free slot, whatever body it still names.
flotageNew::Inside* flotageNew::entryFor(Handle body) {
  for (Inside& e : inside_)
    if (e.colliders > 0 && e.body == body) return &e;
  return nullptr;
}

void flotageNew::onTriggerEnter(Collider& other) {
  Rigidbody* rb = bodyOf(other);
  if (!rb || !reactsToProps(rb->gameObject())) return;
  // Later colliders of the same body only count; saving the drags again could store the values the
  // water has already set.
  if (Inside* e = entryFor(rb->handle())) {
    ++e->colliders;
    return;
  }
  for (Inside& e : inside_) {
    if (e.colliders > 0) continue;
    e = Inside{rb->handle(), Ref<Rigidbody>(rb), rb->drag(), rb->angularDrag(), 1};
    return;
  }
}

void flotageNew::onTriggerExit(Collider& other) {
  // The collider may be going; its body is named only through the entry's own reference.
  for (Inside& e : inside_) {
    if (e.colliders <= 0) continue;
    Rigidbody* rb = e.ref.get();
    if (rb && other.attachedRigidbody() != rb) continue;
    if (--e.colliders > 0 && rb) return;
    e.colliders = 0;
    // A body with its own drag switch gets its drags back from it.
    if (rb && !rb->gameObject()->getComponent<waterDrag>()) {
      rb->setDrag(e.drag);
      rb->setAngularDrag(e.angularDrag);
    }
    return;
  }
}

void flotageNew::onTriggerStay(Collider& other) {
  Rigidbody* rb = bodyOf(other);
  if (!rb || !reactsToProps(rb->gameObject()) || !bodies_.firstTime(rb->handle())) return;
  if (rb->drag() < kWaterDrag) rb->setDrag(kWaterDrag);
  if (rb->angularDrag() < kWaterDrag) rb->setAngularDrag(kWaterDrag);
  rb->addForce(liftFor(*rb, rb->worldCenterOfMass().y, 1.f));
}

// --- waterDrag -------------------------------------------------------------------------------------

void waterDrag::start() {
  Rigidbody* rb = gameObject()->getComponent<Rigidbody>();
  body_ = Ref<Rigidbody>(rb);
  if (rb) {
    ownDrag_ = rb->drag();
    ownAngularDrag_ = rb->angularDrag();
  }
}

void waterDrag::onTriggerStay(Collider& other) {
  const GameObject* zone = other.gameObject();
  if (zone->compareTag("water")) inWater_ = true;
  else if (zone->compareTag("water2")) inWater2_ = true;
}

void waterDrag::fixedUpdate() {
  // Runs before each step and reads the zones the last step reported: a frame without a step
  // changes nothing.
  if (Rigidbody* rb = body_.get()) {
    if (inWater_) {
      // "water": the zone (flotageNew) sets the drags.
    } else if (inWater2_) {
      rb->setDrag(kFlowDrag);
      rb->setAngularDrag(kFlowAngularDrag);
    } else {
      rb->setDrag(ownDrag_);
      rb->setAngularDrag(ownAngularDrag_);
    }
  }
  // Cleared each step, so once a zone is left and stops reporting, the next step restores the
  // body's own drags.
  inWater_ = inWater2_ = false;
}

}  // namespace heft::game
