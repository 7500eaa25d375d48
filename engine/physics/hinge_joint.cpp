/*
 * Stores a hinge's settings and marks its node when they change, leaving Bullet's setup to
 * PhysicsWorld::Impl::syncHinge. Without a node the setters just store the value. Angle and speed
 * are read from the live constraint, and are 0 while there is none.
 */
#include "engine/physics/hinge_joint.h"

#include "engine/physics/internal/physics_impl.h"

namespace heft {

HingeJoint::~HingeJoint() = default;

void HingeJoint::onEnable() { PhysicsInternals::implOf(world()).addHinge(*this); }

void HingeJoint::onDisable() {
  if (!node_) return;
  if (auto* impl = PhysicsInternals::impl(world())) impl->removeHinge(*node_);
}

void HingeJoint::changed(bool rebuild) {
  if (!node_) return;
  node_->paramsDirty = true;
  if (rebuild) {
    // The frames depend on anchor and axis, so the next sync takes them again and its pose becomes
    // the new zero angle.
    node_->haveFrames = false;
    if (auto* impl = PhysicsInternals::impl(world())) impl->destroyConstraint(*node_);
  }
}

void HingeJoint::setAnchor(const Vec3& a) {
  anchor_ = a;
  changed(true);
}
void HingeJoint::setAxis(const Vec3& a) {
  // syncHinge normalizes the axis; a zero vector would fill the frame with NaNs.
  if (glm::length(a) < 1e-6f) return;
  axis_ = a;
  changed(true);
}
void HingeJoint::setUseLimits(bool on) {
  useLimits_ = on;
  changed(false);
}
void HingeJoint::setLimits(const JointLimits& l) {
  limits_ = l;
  changed(false);
}
void HingeJoint::setUseSpring(bool on) {
  useSpring_ = on;
  changed(false);
}
void HingeJoint::setSpring(const JointSpring& s) {
  spring_ = s;
  changed(false);
}
void HingeJoint::setUseMotor(bool on) {
  useMotor_ = on;
  changed(false);
}
void HingeJoint::setMotor(const JointMotor& m) {
  motor_ = m;
  changed(false);
}

float HingeJoint::angle() const {
  if (!node_ || !node_->constraint) return 0;
  node_->constraint->calculateTransforms();
  return -glm::degrees(node_->constraint->getAngle(0));  // see the limits in PhysicsWorld
}

float HingeJoint::velocity() const {
  if (!node_ || !node_->constraint) return 0;
  auto* c = node_->constraint.get();
  c->calculateTransforms();
  btVector3 axis = c->getAxis(0);
  // B is the joint's own body, so the sign needs no flip here, unlike in angle().
  btVector3 w = c->getRigidBodyB().getAngularVelocity() - c->getRigidBodyA().getAngularVelocity();
  return glm::degrees(float(w.dot(axis)));
}

}  // namespace heft
