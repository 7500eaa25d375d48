// Hinge joints as Bullet 6-dof spring constraints with one free angular axis.

#include "engine/core/log.h"
#include "engine/physics/internal/physics_impl.h"

namespace heft {

// --- Impl: hinges -----------------------------------------------------------------------------

void PhysicsWorld::Impl::destroyConstraint(HingeNode& h) {
  if (!h.constraint) return;
  // The dynamics world holds a raw pointer, so the constraint must leave it before being freed.
  dynamics.removeConstraint(h.constraint.get());
  h.constraint.reset();
}

void PhysicsWorld::Impl::syncHinge(HingeNode& h) {
  HingeJoint& j = *h.joint;
  auto it = bodyByObject.find(j.gameObject());
  BodyNode* own = it == bodyByObject.end() ? nullptr : it->second;
  if (!own) {
    if (!h.warned) log::warning("HingeJoint on '" + j.gameObject()->path() + "' needs a Rigidbody on the same object");
    h.warned = true;
    return;
  }
  Rigidbody* cb = j.connectedBody.get();
  BodyNode* conn = cb ? PhysicsInternals::node(*cb) : nullptr;
  // No constraint is made until both bodies are built. A connected body that is not ready does not
  // fall back to the world, and a body cannot hinge on itself.
  if (!own->built || (cb && (!conn || !conn->built)) || conn == own) return;
  // A rebuilt body can keep its node, so the generations are compared as well as the pointers.
  if (h.constraint && (h.own != own || h.connected != conn || own->generation != h.ownGeneration ||
                       (conn && conn->generation != h.connectedGeneration)))
    destroyConstraint(h);
  if (!h.constraint) {
    // Frames outlive the constraint: re-making it after a body rebuild keeps the zero angle. Only
    // a cleared flag or a different connected body takes them again.
    if (!h.haveFrames || h.connectedHandle != (cb ? cb->handle() : Handle{})) {
      Transform* t = j.transform();
      Vec3 x = glm::normalize(t->rotation() * glm::normalize(j.axis()));
      // The helper must not be nearly parallel to x, or the cross product vanishes. For x =
      // (1,0,0) it is up, giving z = (0,0,1) and y = (0,1,0).
      Vec3 helper = std::abs(x.y) < 0.9f ? kUp : kRight;
      Vec3 z = glm::normalize(glm::cross(x, helper));
      Vec3 y = glm::cross(z, x);
      btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
      btTransform w(basis, toBt(t->transformPoint(j.anchor())));
      // Bullet's pose is that of the centre-of-mass frame; undoing principal gives the object's
      // frame, which stays valid if the mass layout changes.
      auto simPose = [](BodyNode& b) { return b.actor.rigid()->getWorldTransform() * b.principal.inverse(); };
      h.frameOwn = simPose(*own).inverse() * w;
      h.frameConnected = conn ? simPose(*conn).inverse() * w : w;
      h.connectedHandle = cb ? cb->handle() : Handle{};
      h.haveFrames = true;
    }
    btRigidBody& rbOwn = *own->actor.rigid();
    btRigidBody& rbConn = conn ? *conn->actor.rigid() : btTypedConstraint::getFixedBody();
    btTransform inOwn = own->principal.inverse() * h.frameOwn;
    btTransform inConn = conn ? conn->principal.inverse() * h.frameConnected : h.frameConnected;
    // The connected body goes first, as Bullet's A, and our own second, as B; angle(), velocity()
    // and the negated values below rely on this order.
    h.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(rbConn, rbOwn, inConn, inOwn, RO_XYZ);
    auto* c = h.constraint.get();
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    // Indices 3 to 5 are the angular axes; locking 4 and 5 leaves only x, the hinge axis, to turn.
    c->setLimit(4, 0, 0);
    c->setLimit(5, 0, 0);
    // True turns off collisions between the two linked bodies.
    dynamics.addConstraint(c, true);
    h.own = own;
    h.connected = conn;
    h.ownGeneration = own->generation;
    h.connectedGeneration = conn ? conn->generation : 0;
    h.paramsDirty = true;
  }
  if (h.paramsDirty) {
    h.paramsDirty = false;
    auto* c = h.constraint.get();
    // Bullet measures the connected frame against ours: its angle is the negative of the hinge's.
    if (j.useLimits()) c->setLimit(3, -glm::radians(j.limits().max), -glm::radians(j.limits().min));
    else c->setLimit(3, 1, -1);  // lower above upper: free
    c->enableSpring(3, j.useSpring());
    if (j.useSpring()) {
      c->setStiffness(3, j.spring().spring);
      c->setDamping(3, j.spring().damper);
      c->setEquilibriumPoint(3, -glm::radians(j.spring().targetPosition));
    }
    c->enableMotor(3, j.useMotor());
    if (j.useMotor()) {
      c->setTargetVelocity(3, -glm::radians(j.motor().targetVelocity));
      c->setMaxMotorForce(3, j.motor().force);
    }
    // Sleeping bodies would not respond to the new settings until something else woke them.
    own->actor.rigid()->activate(true);
    if (conn) conn->actor.rigid()->activate(true);
  }
}

}  // namespace heft
