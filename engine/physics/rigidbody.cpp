/*
 * Keeps a body's settings in members and drives a Bullet rigid body through node_, which the
 * physics world provides while the body is enabled. Setters store the value and, where the
 * simulation has to be told, flag the node through changed(); the Bullet body is not rebuilt on
 * the spot. Motion and pose getters read Bullet once the node is built and before that fall back
 * to the stored velocities or the transform. Forces are only summed in the node here.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/physics/internal/physics_impl.h"

namespace heft {

namespace {
bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

Rigidbody::~Rigidbody() = default;

void Rigidbody::onEnable() { PhysicsInternals::implOf(world()).addBody(*this); }

// A body without a node has nothing to leave. The null test on impl lets a body be disabled even
// when the world has no physics to remove it from.
void Rigidbody::onDisable() {
  if (!node_) return;
  if (auto* impl = PhysicsInternals::impl(world())) impl->removeBody(*node_);
}

// Mass, kinematic state, centre of mass and inertia ask for a rebuild; gravity, constraints and
// collision mode only mark the properties. Without a node there is nothing to flag, and the values
// wait in the members.
void Rigidbody::changed(bool rebuild) {
  if (!node_) return;
  if (rebuild) node_->dirty = true;
  node_->propsDirty = true;
}

void Rigidbody::setMass(float m) {
  // The floor keeps divisions by mass finite. With the floor as first argument, std::max also
  // returns it for NaN, since the comparison is false.
  mass_ = std::max(1e-7f, m);
  changed(true);
}
void Rigidbody::setDrag(float d) { drag_ = std::max(0.f, d); }
void Rigidbody::setAngularDrag(float d) { angularDrag_ = std::max(0.f, d); }

float Rigidbody::maxAngularVelocity() const {
  // Zero counts as a real limit; only negative values fall through to the default, which is looked
  // up on each call so that a changed setting is seen.
  if (maxAngularVelocity_ >= 0) return maxAngularVelocity_;
  return node_ ? node_->settings->defaultMaxAngularSpeed : PhysicsSettings{}.defaultMaxAngularSpeed;
}
void Rigidbody::setMaxAngularVelocity(float w) { maxAngularVelocity_ = w; }

void Rigidbody::setUseGravity(bool on) {
  if (useGravity_ == on) return;
  useGravity_ = on;
  changed(false);
}

void Rigidbody::setKinematic(bool on) {
  if (isKinematic_ == on) return;
  // Speeds stored before the switch must not come back after it. Setting the current value again
  // returns earlier and keeps them.
  velocity_ = Vec3(0);
  angularVelocity_ = Vec3(0);
  isKinematic_ = on;
  changed(true);
}

void Rigidbody::setConstraints(uint32_t bits) {
  // Drops bits that are not locks: 0x7F becomes 0x3F.
  constraints_ = bits & kFreezeAll;
  changed(false);
}

void Rigidbody::setInterpolate(bool on) { interpolate_ = on; }

void Rigidbody::setCollisionDetection(CollisionDetection mode) {
  collisionDetection_ = mode;
  changed(false);
}

Vec3 Rigidbody::velocity() const {
  if (node_ && node_->built) return fromBt(node_->actor.rigid()->getLinearVelocity());
  return velocity_;
}

void Rigidbody::setVelocity(const Vec3& v) {
  // A NaN or infinity would spread through the solver to whatever the body touches, so the call is
  // ignored and the old velocity stays.
  if (!finite(v)) return;
  velocity_ = v;
  if (node_ && node_->built && !isKinematic_) {
    btRigidBody* rb = node_->actor.rigid();
    // The factor cancels motion along axes where it is 0. The body is then activated because
    // Bullet does not move a sleeping one, whatever its velocity.
    rb->setLinearVelocity(toBt(v) * rb->getLinearFactor());
    rb->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  if (node_ && node_->built) return fromBt(node_->actor.rigid()->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
  if (!finite(w)) return;
  angularVelocity_ = w;
  if (node_ && node_->built && !isKinematic_) {
    btRigidBody* rb = node_->actor.rigid();
    rb->setAngularVelocity(toBt(w) * rb->getAngularFactor());
    rb->activate(true);
  }
}

Vec3 Rigidbody::pointVelocity(const Vec3& p) const {
  // With a spin of (0, 0, 2) and a point 1 unit along x from the centre, the spin adds (0, 2, 0).
  return velocity() + glm::cross(angularVelocity(), p - worldCenterOfMass());
}

void Rigidbody::addForce(const Vec3& f, ForceMode mode) {
  if (!node_ || !finite(f)) return;
  // Each mode has its own sum because they differ in whether mass and step length apply. Calls
  // before the body has a node are dropped, not queued.
  switch (mode) {
    case ForceMode::Force: node_->force += f; break;
    case ForceMode::Acceleration: node_->acceleration += f; break;
    case ForceMode::Impulse: node_->impulse += f; break;
    case ForceMode::VelocityChange: node_->velocityChange += f; break;
  }
  node_->hasForces = true;
}

void Rigidbody::addRelativeForce(const Vec3& f, ForceMode mode) { addForce(rotation() * f, mode); }

void Rigidbody::addTorque(const Vec3& t, ForceMode mode) {
  if (!node_ || !finite(t)) return;
  switch (mode) {
    case ForceMode::Force: node_->torque += t; break;
    case ForceMode::Acceleration: node_->angularAcceleration += t; break;
    case ForceMode::Impulse: node_->angularImpulse += t; break;
    case ForceMode::VelocityChange: node_->angularVelocityChange += t; break;
  }
  node_->hasForces = true;
}

void Rigidbody::addRelativeTorque(const Vec3& t, ForceMode mode) { addTorque(rotation() * t, mode); }

void Rigidbody::addForceAtPosition(const Vec3& f, const Vec3& p, ForceMode mode) {
  addForce(f, mode);
  // A force of (0, 10, 0) applied 2 units along x from the centre gives a torque of (0, 0, 20);
  // through the centre it gives none.
  addTorque(glm::cross(p - worldCenterOfMass(), f), mode);
}

Vec3 Rigidbody::centerOfMass() const {
  if (hasCustomCenterOfMass_) return customCenterOfMass_;
  return node_ ? node_->computedCom : Vec3(0);
}

void Rigidbody::setCenterOfMass(const Vec3& local) {
  hasCustomCenterOfMass_ = true;
  customCenterOfMass_ = local;
  changed(true);
}

void Rigidbody::setUseCustomCenterOfMass(bool on) {
  // The stored vector is left alone, so switching off and on again brings back the earlier custom
  // centre.
  hasCustomCenterOfMass_ = on;
  changed(true);
}

void Rigidbody::resetCenterOfMass() {
  hasCustomCenterOfMass_ = false;
  changed(true);
}

void Rigidbody::setInertiaTensor(const Vec3& moments) {
  hasCustomInertia_ = true;
  customInertia_ = glm::max(moments, Vec3(1e-6f));
  changed(true);
}

void Rigidbody::setUseCustomInertiaTensor(bool on) {
  hasCustomInertia_ = on;
  changed(true);
}

void Rigidbody::resetInertiaTensor() {
  hasCustomInertia_ = false;
  changed(true);
}

Vec3 Rigidbody::worldCenterOfMass() const {
  // Bullet places a body's origin at its centre of mass, so no offset is needed here.
  if (node_ && node_->built) return fromBt(node_->actor.rigid()->getCenterOfMassPosition());
  return transform()->transformPoint(centerOfMass());
}

Vec3 Rigidbody::inertiaTensor() const { return node_ ? node_->inertia : Vec3(0); }
Quat Rigidbody::inertiaTensorRotation() const { return node_ ? node_->inertiaRotation : Quat(1, 0, 0, 0); }

Vec3 Rigidbody::position() const {
  if (node_ && node_->built) {
    // Bullet's frame sits at the centre of mass, so the inverse of principal leads back to the
    // object's frame. With an unrotated offset of (0, 1, 0), a Bullet origin at (0, 5, 0) means an
    // object at (0, 4, 0).
    btTransform t = node_->actor.rigid()->getWorldTransform() * node_->principal.inverse();
    return fromBt(t.getOrigin());
  }
  return transform()->position();
}

Quat Rigidbody::rotation() const {
  if (node_ && node_->built) {
    btTransform t = node_->actor.rigid()->getWorldTransform() * node_->principal.inverse();
    return glm::normalize(fromBt(t.getRotation()));
  }
  return transform()->rotation();
}

bool Rigidbody::isSleeping() const {
  return node_ && node_->built && !isKinematic_ && !node_->actor.rigid()->isActive();
}

void Rigidbody::wakeUp() {
  if (node_ && node_->built) node_->actor.rigid()->activate(true);
}

void Rigidbody::sleep() {
  if (node_ && node_->built && !isKinematic_) {
    btRigidBody* rb = node_->actor.rigid();
    // Cleared first so that the body does not resume its old motion when woken.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setActivationState(ISLAND_SLEEPING);
  }
}

}  // namespace heft
