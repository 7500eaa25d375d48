/*
 * Keeps a Bullet simulation in line with the components of a World and steps it. Registering a
 * component creates a node that the component points back to; the Bullet objects are built later,
 * when sync compares the nodes with their objects and resolveStructure assigns colliders to
 * bodies. A step runs sync, applies forces, simulates, writes poses back and then dispatches
 * contact events. Transform stamps tie these stages together: each pose written here records a new
 * stamp, so a stamp that differs later means other code moved the object.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/internal/physics_impl.h"

namespace heft {

namespace {


// Friction and bounciness of a contact: the average of the two colliders.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
  auto* a0 = static_cast<Actor*>(w0->getCollisionObject()->getUserPointer());
  auto* a1 = static_cast<Actor*>(w1->getCollisionObject()->getUserPointer());
  ColliderNode* c0 = a0 ? a0->colliderAt(index0) : nullptr;
  ColliderNode* c1 = a1 ? a1->colliderAt(index1) : nullptr;
  // Without a collider on both sides, Bullet's own combined values stay. Otherwise frictions of
  // 0.2 and 0.6 give 0.4.
  if (!c0 || !c1) return true;
  cp.m_combinedFriction = 0.5f * (c0->collider->friction() + c1->collider->friction());
  cp.m_combinedRestitution = 0.5f * (c0->collider->bounciness() + c1->collider->bounciness());
  return true;
}

// Removes in constant time by moving the last node into the gap, so order is not kept. The moved
// node's index must follow: removing 1 of 5 puts node 4 at index 1.
template <class T>
void swapRemove(std::vector<std::unique_ptr<T>>& v, size_t index) {
  if (index + 1 != v.size()) {
    v[index] = std::move(v.back());
    v[index]->index = index;
  }
  v.pop_back();
}

}  // namespace

// --- EngineDynamicsWorld ----------------------------------------------------------------------

void EngineDynamicsWorld::integrateTransforms(btScalar dt) {
  // Bullet calls this after the constraint solver, so drag and the speed limit act on the solved
  // velocities just before they move the bodies.
  if (bodies) {
    for (auto& up : *bodies) {
      BodyNode& n = *up;
      if (!n.dynamic()) continue;
      btRigidBody* rb = n.actor.rigid();
      if (!rb->isActive()) continue;
      const Rigidbody& b = *n.body;
      btVector3 v = rb->getLinearVelocity();
      btVector3 w = rb->getAngularVelocity();
      // Dividing by 1 + dt * drag can slow a body but never reverse it, however large the drag.
      // Drag 2 at dt 0.02 scales the velocity by 1 / 1.04, about 0.96.
      if (b.drag() > 0) v *= 1.f / (1.f + dt * b.drag());
      if (b.angularDrag() > 0) w *= 1.f / (1.f + dt * b.angularDrag());
      float raw = PhysicsInternals::rawMaxAngular(b);
      // A negative raw limit means the body sets none, so the world default applies.
      float maxW = raw >= 0 ? raw : defaultMaxAngularSpeed;
      float w2 = w.length2();
      // Scales the whole vector, which keeps the spin axis: a speed of 14 with a limit of 7 is
      // halved.
      if (w2 > maxW * maxW && w2 > 0) w *= maxW / std::sqrt(w2);
      rb->setLinearVelocity(v);
      rb->setAngularVelocity(w);
    }
  }
  btDiscreteDynamicsWorld::integrateTransforms(dt);
}

// --- Impl: lifetime ---------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
  // This Bullet hook is global to the process and shared by all worlds, so the callback must find
  // what it needs through the actors it is given.
  gContactAddedCallback = &combineMaterials;
  dynamics.bodies = &bodies;
  dynamics.setGravity(toBt(settings.gravity));
  dynamics.getSolverInfo().m_numIterations = settings.solverIterations;
  dynamics.setDebugDrawer(&debugDraw);
}

PhysicsWorld::Impl::~Impl() {
  // Constraints refer to rigid bodies and therefore go first. Clearing each component's node
  // pointer keeps components that outlive this world from pointing at freed nodes.
  for (auto& h : hinges) {
    destroyConstraint(*h);
    PhysicsInternals::node(*h->joint) = nullptr;
  }
  for (auto& b : bodies) {
    for (ColliderNode* t : b->triggers) teardownOwnActor(*t);
    removeFromWorld(b->actor);
    PhysicsInternals::node(*b->body) = nullptr;
  }
  for (auto& c : colliders) {
    teardownOwnActor(*c);
    PhysicsInternals::node(*c->collider) = nullptr;
  }
  // Bodies go before colliders because a body's compound points at shapes its colliders hold.
  bodies.clear();
  colliders.clear();
}

// --- Impl: registration -----------------------------------------------------------------------

void PhysicsWorld::Impl::addCollider(Collider& c) {
  if (PhysicsInternals::node(c)) return;
  auto n = std::make_unique<ColliderNode>();
  n->collider = &c;
  n->id = nextColliderId++;
  // The index must equal the node's position in the vector, since removal uses it to find the
  // slot.
  n->index = colliders.size();
  PhysicsInternals::node(c) = n.get();
  colliders.push_back(std::move(n));
  // The owning body is not looked up here; the next sync does that through resolveStructure.
  structureDirty = true;
}

void PhysicsWorld::Impl::removeCollider(ColliderNode& n) {
  // Unhook first: exit handlers may deactivate this very object again, or others.
  PhysicsInternals::node(*n.collider) = nullptr;
  queueExitsOf(n);
  if (n.body) {
    BodyNode& b = *n.body;
    std::erase(b.solids, &n);
    std::erase(b.triggers, &n);
    teardownBody(b, true);  // its compound points at this collider's shape
  }
  teardownOwnActor(n);
  // Holds the node until the vector is consistent again, because n is still read for its index on
  // the next line.
  std::unique_ptr<ColliderNode> gone = std::move(colliders[n.index]);
  swapRemove(colliders, n.index);
  gone.reset();
  // A removal made by an event handler must not start a nested dispatch; its exits stay queued in
  // events.
  if (!dispatching && !events.empty()) dispatch();
}

void PhysicsWorld::Impl::addBody(Rigidbody& b) {
  if (PhysicsInternals::node(b)) return;
  GameObject* g = b.gameObject();
  // The map holds one body per object, so a second Rigidbody is left without a node.
  if (bodyByObject.count(g)) {
    std::string message = g->path();
    message.append(": a second Rigidbody on one object is ignored");
    log::warning(message);
    return;
  }
  auto n = std::make_unique<BodyNode>();
  n->body = &b;
  n->settings = &settings;
  n->object = g;
  n->index = bodies.size();
  n->actor.kind = Actor::Kind::Body;
  n->actor.body = n.get();
  PhysicsInternals::node(b) = n.get();
  bodyByObject[g] = n.get();
  bodies.push_back(std::move(n));
  structureDirty = true;
}

void PhysicsWorld::Impl::removeBody(BodyNode& n) {
  teardownBody(n, true);
  // Clearing attached makes the next resolveStructure place these colliders again, under a body
  // further up or as actors of their own.
  for (ColliderNode* c : n.solids) c->body = nullptr, c->attached = false;
  for (ColliderNode* c : n.triggers) c->body = nullptr, c->attached = false;
  for (auto& h : hinges)
    if (h->own == &n || h->connected == &n) {
      // The joint frames are discarded only when the connected body goes; losing the joint's own
      // body keeps them.
      if (h->connected == &n) h->haveFrames = false;
      h->own = h->connected = nullptr;
    }
  bodyByObject.erase(n.object);
  PhysicsInternals::node(*n.body) = nullptr;
  swapRemove(bodies, n.index);
  structureDirty = true;
}

void PhysicsWorld::Impl::addHinge(HingeJoint& h) {
  if (PhysicsInternals::node(h)) return;
  auto n = std::make_unique<HingeNode>();
  n->joint = &h;
  n->index = hinges.size();
  PhysicsInternals::node(h) = n.get();
  hinges.push_back(std::move(n));
}

void PhysicsWorld::Impl::removeHinge(HingeNode& n) {
  destroyConstraint(n);
  PhysicsInternals::node(*n.joint) = nullptr;
  swapRemove(hinges, n.index);
}

// --- Impl: keeping Bullet in line with the objects ----------------------------------------------

void PhysicsWorld::Impl::resolveStructure() {
  structureDirty = false;
  for (auto& b : bodies) {
    // stopAt becomes the nearest ancestor that has a body, and depth the number of ancestors.
    b->stopAt = nullptr;
    b->depth = 0;
    for (GameObject* g = b->object->parent(); g; g = g->parent()) {
      if (!b->stopAt && bodyByObject.count(g)) b->stopAt = g;
      ++b->depth;
    }
  }
  // Parents come before their children. writeBack relies on this: setting a parent's transform
  // moves its children, so a child's simulated pose has to be written afterwards.
  std::stable_sort(bodies.begin(), bodies.end(), [](auto& x, auto& y) { return x->depth < y->depth; });
  // Sorting moved the nodes, and swapRemove needs correct indices.
  for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->index = i;

  for (auto& up : colliders) {
    ColliderNode& n = *up;
    BodyNode* target = nullptr;
    // The nearest body at or above the collider's object wins, so a collider on a child without a
    // body joins its parent's body.
    for (GameObject* g = n.collider->gameObject(); g && !target; g = g->parent())
      if (auto it = bodyByObject.find(g); it != bodyByObject.end()) target = it->second;
    bool trigger = n.collider->isTrigger();
    // Nothing to do if body and trigger state are unchanged; a collider without a body must also
    // have its own actor.
    if (n.attached && n.body == target && n.asTrigger == trigger && (target || n.own)) continue;
    if (n.body) {
      std::erase(n.body->solids, &n);
      std::erase(n.body->triggers, &n);
      teardownBody(*n.body, true);
    }
    teardownOwnActor(n);
    n.body = target;
    n.asTrigger = trigger;
    n.attached = true;
    if (target) {
      (trigger ? target->triggers : target->solids).push_back(&n);
      // The body was built without this collider, so it is torn down here and built again later in
      // sync.
      teardownBody(*target, true);
    } else {
      buildOwnActor(n);
    }
  }
}

// The search starts at g itself, so a body on the same object counts too.
bool PhysicsWorld::Impl::hasBodyAbove(const GameObject* g) const {
  for (; g; g = g->parent())
    if (bodyByObject.count(g)) return true;
  return false;
}

void PhysicsWorld::Impl::sync(bool forQuery) {
  // Queries skip this block because removing a collider can run exit handlers, which must not
  // happen inside a raycast. Going backwards is needed as swapRemove fills a gap with the last
  // node, which has already been visited.
  if (!forQuery) {
    // Components marked destroyed leave now (their contacts exit); they are freed at frame end.
    for (size_t i = hinges.size(); i-- > 0;)
      if (hinges[i]->joint->isDestroyed()) removeHinge(*hinges[i]);
    // Exit handlers may remove further colliders, so the index is checked again before use.
    for (size_t i = colliders.size(); i-- > 0;)
      if (i < colliders.size() && colliders[i]->collider->isDestroyed()) removeCollider(*colliders[i]);
    for (size_t i = bodies.size(); i-- > 0;)
      if (i < bodies.size() && bodies[i]->body->isDestroyed()) removeBody(*bodies[i]);
  }

  // Colliders moved, rescaled or reparented by code.
  for (auto& up : colliders) {
    ColliderNode& n = *up;
    if (!n.attached) continue;
    GameObject* g = n.collider->gameObject();
    if (g->parent() != n.parent || n.collider->isTrigger() != n.asTrigger) {
      structureDirty = true;
      n.attached = false;
      continue;
    }
    if (n.body) {
      // The body's shape holds this collider at a fixed offset. If a transform between the two
      // changed, that offset is stale and the body has to be rebuilt.
      if (chainStamp(g, n.body->object) != n.stamp) {
        if (!isAncestorOrSelf(n.body->object, g)) {  // an object between them moved elsewhere
          structureDirty = true;
          n.attached = false;
          continue;
        }
        n.body->dirty = true;
      }
      if (n.shapeDirty) n.body->dirty = true;
      continue;
    }
    uint64_t stamp = chainStamp(g, nullptr);
    if (stamp != n.stamp && hasBodyAbove(g)) {  // an ancestor was put under a body
      structureDirty = true;
      n.attached = false;
      continue;
    }
    if (n.shapeDirty || !n.own) {
      if (!n.shapeDirty && !n.own && stamp == n.stamp) continue;  // a shape that could not be built
      buildOwnActor(n);
      continue;
    }
    if (stamp != n.stamp) {
      Transform* t = g->transform();
      // The shape is built for one scale, so a new scale needs a new actor, while a plain move can
      // reuse the existing one.
      if (!sameScale(t->lossyScale(), n.scale)) {
        buildOwnActor(n);
        continue;
      }
      btCollisionObject* o = n.own->object.get();
      o->setWorldTransform(makeTransform(t->transformPoint(n.collider->center()), t->rotation()));
      // Ray and sweep tests search by bounding box, so the box must follow now for a query made
      // before the next step.
      dynamics.updateSingleAabb(o);
      n.stamp = stamp;
    }
    // Bullet fixes the collision filter when an object is added, so a layer change means taking it
    // out and adding it again.
    if (n.own->layer != g->layer()) {
      removeFromWorld(*n.own);
      addToWorld(*n.own);
    }
  }
  // Reparenting a body can change its stopAt and its place in the parent-first order.
  for (auto& up : bodies)
    if (up->object->parent() != up->parent && up->built) structureDirty = true;
  if (structureDirty) resolveStructure();

  for (auto& up : bodies) {
    BodyNode& n = *up;
    if (n.dirty || !n.built) {
      buildBody(n);
      continue;
    }
    // writeBack and interpolate store the stamp of their own writes, so a difference here means
    // the object was moved by other code.
    if (chainStamp(n.object, n.stopAt) != n.stamp || n.object->parent() != n.parent) {
      if (!sameScale(n.object->transform()->lossyScale(), n.scale)) {
        n.stamp = ~0ull;  // use the transform's pose, not the simulated one
        buildBody(n);
        continue;
      }
      teleport(n);
    }
    if (n.propsDirty) applyProps(n);
    if (n.actor.layer != n.object->layer()) {
      removeFromWorld(n.actor);
      addToWorld(n.actor);
    }
    for (ColliderNode* t : n.triggers)
      if (t->own && t->own->layer != t->collider->gameObject()->layer()) {
        removeFromWorld(*t->own);
        addToWorld(*t->own);
      }
  }
  // Hinges come last, once the bodies they join have been built.
  if (!forQuery)
    for (auto& h : hinges) syncHinge(*h);
}

void PhysicsWorld::Impl::applyForces(BodyNode& n, float dt) {
  if (n.hasForces) {
    n.hasForces = false;
    if (n.dynamic()) {
      btRigidBody* rb = n.actor.rigid();
      const float m = n.body->mass();
      // Force and acceleration are spread over the step, while impulse and velocity change count
      // in full; only force and impulse are divided by mass. With mass 2, force 10, impulse 4 and
      // dt 0.02 the gain is (0.2 + 4) / 2 = 2.1.
      Vec3 dv = (n.force * dt + n.impulse) / m + n.acceleration * dt + n.velocityChange;
      // Brings the world inertia tensor up to date with the current rotation before it is read.
      rb->updateInertiaTensor();
      btVector3 dw = rb->getInvInertiaTensorWorld() * toBt(n.torque * dt + n.angularImpulse) +
                     toBt(n.angularAcceleration * dt + n.angularVelocityChange);
      // A factor of 0 on an axis keeps that axis from gaining speed.
      rb->setLinearVelocity(rb->getLinearVelocity() + toBt(dv) * rb->getLinearFactor());
      rb->setAngularVelocity(rb->getAngularVelocity() + dw * rb->getAngularFactor());
      rb->activate(true);
    }
    // Cleared for bodies that are not dynamic too, so old forces do not act once such a body
    // becomes dynamic.
    n.force = n.acceleration = n.impulse = n.velocityChange = Vec3(0);
    n.torque = n.angularAcceleration = n.angularImpulse = n.angularVelocityChange = Vec3(0);
  }
  if (n.built) {
    btRigidBody* rb = n.actor.rigid();
    // Taken after the forces and before the solver, so these are the speeds the body brings into
    // the step.
    n.preVel = fromBt(rb->getLinearVelocity());
    n.preAngVel = fromBt(rb->getAngularVelocity());
    n.preCom = fromBt(rb->getCenterOfMassPosition());
  }
}

void PhysicsWorld::Impl::writeBack() {
  for (auto& up : bodies) {
    BodyNode& n = *up;
    if (!n.dynamic()) continue;
    btRigidBody* rb = n.actor.rigid();
    if (!rb->isActive()) {
      // With both poses equal, interpolation holds a sleeping body still instead of replaying its
      // last movement.
      n.prevPos = n.curPos;
      n.prevRot = n.curRot;
      continue;
    }
    // The rigid body's frame is the object's pose times principal, so the inverse recovers the
    // object's pose.
    btTransform t = rb->getWorldTransform() * n.principal.inverse();
    n.prevPos = n.curPos;
    n.prevRot = n.curRot;
    n.curPos = fromBt(t.getOrigin());
    n.curRot = glm::normalize(fromBt(t.getRotation()));
    n.object->transform()->setPositionAndRotation(n.curPos, n.curRot);
    n.stamp = chainStamp(n.object, n.stopAt);
    placeTriggers(n, t);
  }
}

void PhysicsWorld::Impl::interpolate(float alpha) {
  for (auto& up : bodies) {
    BodyNode& n = *up;
    if (!n.body->interpolate() || !n.dynamic()) continue;
    // Skipping leaves the stamp stale, so the next sync still notices the move.
    if (chainStamp(n.object, n.stopAt) != n.stamp) continue;  // code moved it: that pose wins
    // Alpha 0 shows the previous step and 1 the current one: from x = 1 to x = 2, alpha 0.25 gives
    // 1.25.
    Vec3 p = glm::mix(n.prevPos, n.curPos, alpha);
    Quat q = glm::slerp(n.prevRot, n.curRot, alpha);
    n.object->transform()->setPositionAndRotation(p, q);
    n.stamp = chainStamp(n.object, n.stopAt);
  }
}

// Undoes interpolate at the start of a frame, so that game code and the next step start from the
// simulated pose and not the displayed one.
void PhysicsWorld::Impl::restoreSimulatedPoses() {
  for (auto& up : bodies) {
    BodyNode& n = *up;
    if (!n.body->interpolate() || !n.dynamic()) continue;
    if (chainStamp(n.object, n.stopAt) != n.stamp) continue;  // code moved it: that pose wins
    n.object->transform()->setPositionAndRotation(n.curPos, n.curRot);
    n.stamp = chainStamp(n.object, n.stopAt);
  }
}

float PhysicsWorld::Impl::maxAngular(const Rigidbody& b) const {
  float raw = PhysicsInternals::rawMaxAngular(b);
  return raw >= 0 ? raw : settings.defaultMaxAngularSpeed;
}

// --- PhysicsWorld -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(World& world) {
  PhysicsWorld* p = world.module<PhysicsWorld>();
  if (!p) p = &world.addModule<PhysicsWorld>();
  p->impl_->world = &world;
  return *p;
}

void PhysicsWorld::configure(const PhysicsSettings& s) {
  Impl& m = *impl_;
  m.settings = s;
  m.dynamics.setGravity(toBt(s.gravity));
  // The settings struct can also be filled by hand, so at least one iteration is enforced here.
  m.dynamics.getSolverInfo().m_numIterations = std::max(1, s.solverIterations);
  m.dynamics.defaultMaxAngularSpeed = s.defaultMaxAngularSpeed;
  for (auto& b : m.bodies) {
    b->propsDirty = true;
    // -1 equals no layer in 0..31, so the next sync sees a mismatch and adds the actor again.
    b->actor.layer = -1;  // re-filter with the new matrix
    for (ColliderNode* t : b->triggers)
      if (t->own) t->own->layer = -1;
  }
  for (auto& c : m.colliders)
    if (c->own) c->own->layer = -1;
}

const PhysicsSettings& PhysicsWorld::settings() const { return impl_->settings; }

void PhysicsWorld::setMeshSource(MeshSource source) { impl_->meshSource = std::move(source); }

int PhysicsWorld::bodyCount() const { return int(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return int(impl_->colliders.size()); }
uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

void PhysicsWorld::physicsStep(World& world, float dt) {
  Impl& m = *impl_;
  m.world = &world;
  m.sync(false);
  for (auto& b : m.bodies) m.applyForces(*b, dt);
  // With 0 as the substep limit Bullet advances by exactly dt in one step, without keeping
  // leftover time of its own.
  m.dynamics.stepSimulation(dt, 0, dt);
  ++m.steps;
  // Poses are written before the events go out, so handlers see where the bodies ended up.
  m.writeBack();
  m.collectContacts();
  m.dispatch();
}

void PhysicsWorld::beginFrame(World&) { impl_->restoreSimulatedPoses(); }

void PhysicsWorld::afterRoutines(World& world) { impl_->interpolate(world.time().fixedAlpha); }

}  // namespace heft
