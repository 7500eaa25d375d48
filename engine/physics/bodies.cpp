// Building the Bullet side of colliders and bodies: shapes, compounds, mass properties, filters.

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/internal/physics_impl.h"

namespace heft {

// --- Impl: Bullet objects ---------------------------------------------------------------------

int PhysicsWorld::Impl::layerOf(const Actor& a) const {
  // The solids of a body are all filtered by the layer of the body's object; a static or trigger
  // actor goes by its own collider's object.
  if (a.kind == Actor::Kind::Body) return a.body->object->layer();
  return a.single->collider->gameObject()->layer();
}

void PhysicsWorld::Impl::addToWorld(Actor& a) {
  if (a.inWorld || !a.object) return;
  a.layer = layerOf(a);
  // One bit per layer: layer 3 gives group 8. `a.layer` records which layer this filter was made
  // for.
  int group = int(1u << unsigned(a.layer));
  int mask = filterMask(a.layer);
  if (a.kind == Actor::Kind::Body) dynamics.addRigidBody(a.rigid(), group, mask);
  else dynamics.addCollisionObject(a.object.get(), group, mask);
  a.inWorld = true;
}

// Has to run before the Bullet object is freed, because the dynamics world keeps a plain pointer
// to it.
void PhysicsWorld::Impl::removeFromWorld(Actor& a) {
  if (!a.inWorld) return;
  if (a.kind == Actor::Kind::Body) dynamics.removeRigidBody(a.rigid());
  else dynamics.removeCollisionObject(a.object.get());
  a.inWorld = false;
}

// Bakes the scale into a new shape and stores the volume that buildBody shares the mass by. The
// old shape is freed first, so no Bullet object may still be using it; both builders tear theirs
// down beforehand. On failure `shape` stays null, which makes the next build try again.
bool PhysicsWorld::Impl::buildShape(ColliderNode& n, const Vec3& scale) {
  n.shape.reset();
  n.scale = scale;
  n.shapeDirty = false;
  const ColliderShape d = n.collider->shape();
  const Vec3 s = glm::abs(scale);
  constexpr float kMin = 1e-4f;
  switch (d.kind) {
    case ColliderShape::Kind::Box: {
      // Absolute scale keeps a mirrored object's sizes positive: size (1, 2, 4) at scale (2, 1,
      // -1) gives half extents (1, 1, 2) and volume 16. The lower limit keeps a flat box from
      // having no thickness.
      Vec3 half = glm::max(d.size * 0.5f * s, Vec3(kMin));
      auto box = std::make_unique<btBoxShape>(toBt(half));
      // The margin shrinks with a thin box so that it stays well inside: a smallest half extent of
      // 0.1 gives 0.025.
      box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
      n.volume = 8 * half.x * half.y * half.z;
      n.shape = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere: {
      float r = std::max(kMin, d.radius * std::max({s.x, s.y, s.z}));
      n.volume = 4.18879f * r * r * r;
      n.shape = std::make_unique<btSphereShape>(r);
      break;
    }
    case ColliderShape::Kind::Capsule: {
      int a = std::clamp(d.axis, 0, 2);
      // The radius follows the larger scale across the axis; for axis 1 those are z and x.
      float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
      float r = std::max(kMin, d.radius * across);
      // Bullet's capsule height leaves out the caps. Height 2 and radius 0.5 at scale 1 leave a
      // cylinder of 1; a height of two radii or less leaves 0, which is a sphere.
      float cylinder = std::max(0.f, d.height * s[a] - 2 * r);
      n.volume = 3.14159265f * r * r * cylinder + 4.18879f * r * r * r;
      if (a == 0) n.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (a == 2) n.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else n.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      break;
    }
    case ColliderShape::Kind::ConvexHull: {
      const std::vector<Vec3>* pts = d.points;
      // Points set in code win; the mesh source is asked only when there are none, and its answer
      // is kept in the node.
      if ((!pts || pts->empty()) && meshSource) {
        n.meshPoints.clear();
        if (auto* mc = dynamic_cast<MeshCollider*>(n.collider); mc && meshSource(*mc, n.meshPoints)) pts = &n.meshPoints;
      }
      if (!pts || pts->size() < 4) {
        log::warning("MeshCollider on '" + n.collider->gameObject()->path() +
                     "' has no hull points (give points or a mesh the mesh source knows)");
        return false;
      }
      auto hull = std::make_unique<btConvexHullShape>();
      Vec3 lo(1e30f), hi(-1e30f);
      for (const Vec3& p : *pts) {
        Vec3 q = p * scale;
        // `false` puts off the bounds update, which recalcLocalAabb then does once for all points.
        // The scale keeps its sign here, so a mirrored object gets a mirrored hull.
        hull->addPoint(toBt(q), false);
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
      }
      hull->recalcLocalAabb();
      hull->setMargin(0.01f);
      hull->initializePolyhedralFeatures();
      Vec3 ext = glm::max(hi - lo, Vec3(kMin));
      // This is the volume of the box around the hull, not of the hull itself. It serves as a
      // weight when several colliders share a mass.
      n.volume = ext.x * ext.y * ext.z;
      n.shape = std::move(hull);
      break;
    }
  }
  return n.shape != nullptr;
}

void PhysicsWorld::Impl::teardownOwnActor(ColliderNode& n) {
  if (!n.own) return;
  removeFromWorld(*n.own);
  n.own.reset();
}

// Gives a collider its own collision object, either static or a trigger. For a collider under a
// body, `localToBody` must be up to date first, as buildBody sees to before it calls this.
void PhysicsWorld::Impl::buildOwnActor(ColliderNode& n) {
  teardownOwnActor(n);
  Transform* t = n.collider->transform();
  n.stamp = chainStamp(t->gameObject(), n.body ? n.body->object : nullptr);
  n.parent = t->gameObject()->parent();
  Vec3 scale = t->lossyScale();
  if ((n.shapeDirty || !n.shape || !sameScale(scale, n.scale)) && !buildShape(n, scale)) return;
  auto a = std::make_unique<Actor>();
  a->kind = n.collider->isTrigger() || n.body ? Actor::Kind::Trigger : Actor::Kind::Static;
  a->body = n.body;
  a->single = &n;
  a->object = std::make_unique<btCollisionObject>();
  btCollisionObject* o = a->object.get();
  o->setCollisionShape(n.shape.get());
  o->setFriction(n.collider->friction());
  o->setRestitution(n.collider->bounciness());
  int flags = o->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (n.collider->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (n.body) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    o->setActivationState(DISABLE_DEACTIVATION);
    if (n.body->actor.object) o->setIgnoreCollisionCheck(n.body->actor.object.get(), true);
    // A rigid body's transform sits at its centre of mass, turned to its principal axes. Undoing
    // `principal` leads back to the object's frame, where `localToBody` applies.
    o->setWorldTransform(n.body->actor.object ? n.body->actor.object->getWorldTransform() * n.body->principal.inverse() *
                                                    n.localToBody
                                              : objectPose(*n.body->object) * n.localToBody);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    o->setActivationState(ISLAND_SLEEPING);
    o->setWorldTransform(makeTransform(t->transformPoint(n.collider->center()), t->rotation()));
  }
  o->setCollisionFlags(flags);
  // The actor is on the heap, so this pointer stays good when the unique_ptr is moved into the
  // node.
  o->setUserPointer(a.get());
  n.own = std::move(a);
  addToWorld(*n.own);
}

// Takes things down from the outside in: hinges and trigger objects that refer to the rigid body,
// then the body, then the compound it used. The node is marked dirty even if nothing was built.
void PhysicsWorld::Impl::teardownBody(BodyNode& n, bool keepVelocity) {
  for (auto& h : hinges)
    if (h->own == &n || h->connected == &n) destroyConstraint(*h);
  for (ColliderNode* t : n.triggers) teardownOwnActor(*t);
  n.dirty = true;
  if (!n.built) return;
  btRigidBody* rb = n.actor.rigid();
  // Only a body that was and stays dynamic keeps its speed (a kinematic one starts from rest).
  if (keepVelocity && !rb->isKinematicObject() && !n.body->isKinematic()) {
    PhysicsInternals::storedVelocity(*n.body) = fromBt(rb->getLinearVelocity());
    PhysicsInternals::storedAngularVelocity(*n.body) = fromBt(rb->getAngularVelocity());
  }
  removeFromWorld(n.actor);
  n.actor.object.reset();
  n.actor.compound.reset();
  n.actor.single = nullptr;
  n.actor.children.clear();
  n.built = false;
}

void PhysicsWorld::Impl::buildBody(BodyNode& n) {
  // Keep the simulated pose when the transform only shows an interpolated one.
  bool useSimPose = n.built && chainStamp(n.object, n.stopAt) == n.stamp && n.object->parent() == n.parent;
  // Read before teardownBody frees the rigid body that holds the simulated pose.
  btTransform simPose = useSimPose ? n.actor.rigid()->getWorldTransform() * n.principal.inverse() : btTransform();
  teardownBody(n, true);
  Rigidbody& rb = *n.body;
  Transform* t = n.object->transform();
  btTransform pose = useSimPose ? simPose : objectPose(*n.object);
  btTransform inv = pose.inverse();

  // Shapes and their poses in the body's frame.
  std::vector<ColliderNode*> solids;
  solids.reserve(n.solids.size());
  float totalVolume = 0;
  // Prepares one collider for the body: rebuilds its shape if it is stale and records its offset.
  // False means it has no usable shape and is left out.
  auto place = [&](ColliderNode& c) {
    Transform* ct = c.collider->transform();
    Vec3 scale = ct->lossyScale();
    if ((c.shapeDirty || !c.shape || !sameScale(scale, c.scale)) && !buildShape(c, scale)) return false;
    c.localToBody = inv * makeTransform(ct->transformPoint(c.collider->center()), ct->rotation());
    c.stamp = chainStamp(ct->gameObject(), n.object);
    c.parent = ct->gameObject()->parent();
    return true;
  };
  for (ColliderNode* c : n.solids)
    if (place(*c)) {
      solids.push_back(c);
      totalVolume += c->volume;
    }

  const float mass = rb.mass();
  btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a 1-unit ball when there is no shape
  btTransform principal = btTransform::getIdentity();
  if (solids.size() == 1) {
    // A lone collider's centre is the centre of mass, and its own axes serve as the principal axes
    // for the inertia.
    principal = solids[0]->localToBody;
    solids[0]->shape->calculateLocalInertia(mass, inertia);
  } else if (solids.size() > 1) {
    btCompoundShape tmp(false);
    scratchMasses.clear();
    for (ColliderNode* c : solids) {
      tmp.addChildShape(c->localToBody, c->shape.get());
      // Mass is shared by volume: 10 over volumes 1 and 4 gives 2 and 8. With no volume at all it
      // is split evenly.
      scratchMasses.push_back(totalVolume > 0 ? mass * c->volume / totalVolume : mass / btScalar(solids.size()));
    }
    tmp.calculatePrincipalAxisTransform(scratchMasses.data(), principal, inertia);
  }
  // Taken before a custom centre replaces the origin, so the automatic one stays available.
  n.computedCom = fromBt(principal.getOrigin());
  if (PhysicsInternals::hasCustomCom(rb)) principal.setOrigin(toBt(PhysicsInternals::customCom(rb)));
  if (PhysicsInternals::hasCustomInertia(rb)) {
    // Moments given about the object's own axes: the body's frame turns with the object.
    principal.setRotation(btQuaternion::getIdentity());
    inertia = toBt(PhysicsInternals::customInertia(rb));
  }
  n.principal = principal;
  n.inertia = fromBt(inertia);
  n.inertiaRotation = glm::normalize(fromBt(principal.getRotation()));

  btCollisionShape* shape = &emptyShape;
  btTransform principalInv = principal.inverse();
  if (solids.size() == 1) {
    btTransform rel = principalInv * solids[0]->localToBody;
    // The collider's shape can be used directly only if it sits exactly on the mass frame. A
    // custom centre of mass usually moves it off, and then even one collider needs a compound to
    // carry the offset. The absolute `w` is there because q and -q are the same rotation.
    bool identity = rel.getOrigin().length2() < 1e-12f && std::abs(std::abs(rel.getRotation().w()) - 1) < 1e-7f;
    if (identity) {
      shape = solids[0]->shape.get();
      n.actor.single = solids[0];
    }
  }
  if (!solids.empty() && !n.actor.single) {
    n.actor.compound = std::make_unique<btCompoundShape>(solids.size() > 4);
    for (ColliderNode* c : solids) n.actor.compound->addChildShape(principalInv * c->localToBody, c->shape.get());
    // Same order as the compound's children, so a child index from Bullet also finds its collider
    // node here.
    n.actor.children = solids;
    shape = n.actor.compound.get();
  }

  const bool kinematic = rb.isKinematic();
  // Bullet marks a body it must not push by zero mass, so a kinematic one gets no mass or inertia
  // whatever its Rigidbody says.
  btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.f : mass, nullptr, shape,
                                                kinematic ? btVector3(0, 0, 0) : inertia);
  info.m_startWorldTransform = pose * principal;
  info.m_friction = solids.empty() ? 0.6f : solids[0]->collider->friction();
  info.m_restitution = solids.empty() ? 0.f : solids[0]->collider->bounciness();
  info.m_linearDamping = 0;
  info.m_angularDamping = 0;
  info.m_linearSleepingThreshold = settings.sleepLinearSpeed;
  info.m_angularSleepingThreshold = settings.sleepAngularSpeed;
  auto body = std::make_unique<btRigidBody>(info);
  // The flag also keeps the gravity that applyProps sets: without it, adding the body to the world
  // would replace it with the world's own.
  body->setFlags(BT_DISABLE_WORLD_GRAVITY);  // no gyroscopic term: torques change spin exactly by I⁻¹·T·dt
  int flags = body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setActivationState(DISABLE_DEACTIVATION);
  }
  body->setCollisionFlags(flags);
  body->setUserPointer(&n.actor);
  n.actor.object = std::move(body);
  addToWorld(n.actor);
  n.built = true;
  n.dirty = false;
  ++n.generation;
  btRigidBody* r = n.actor.rigid();
  if (!kinematic) {
    // Restores the speed teardownBody saved. This comes before applyProps, which clears the part
    // along frozen axes.
    r->setLinearVelocity(toBt(PhysicsInternals::storedVelocity(rb)));
    r->setAngularVelocity(toBt(PhysicsInternals::storedAngularVelocity(rb)));
  }
  applyProps(n);

  n.stamp = chainStamp(n.object, n.stopAt);
  n.parent = n.object->parent();
  n.scale = t->lossyScale();
  // Previous and current pose start out equal, so blending between them does not slide in from an
  // older place.
  n.curPos = n.prevPos = fromBt(pose.getOrigin());
  n.curRot = n.prevRot = fromBt(pose.getRotation());

  // Triggers come last because buildOwnActor reads the new rigid body and its `principal`.
  for (ColliderNode* c : n.triggers)
    if (place(*c)) buildOwnActor(*c);
}

void PhysicsWorld::Impl::applyProps(BodyNode& n) {
  n.propsDirty = false;
  if (!n.built) return;
  Rigidbody& b = *n.body;
  btRigidBody* rb = n.actor.rigid();
  rb->setGravity(b.useGravity() && !b.isKinematic() ? toBt(settings.gravity) : btVector3(0, 0, 0));
  uint32_t k = b.constraints();
  rb->setLinearFactor(btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1, k & kFreezePositionZ ? 0 : 1));
  rb->setAngularFactor(btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1, k & kFreezeRotationZ ? 0 : 1));
  // The factors act only on later changes of speed, so speed already there has to be cleared: (3,
  // 1, 0) with x frozen becomes (0, 1, 0).
  if (k & kFreezeRotation) rb->setAngularVelocity(rb->getAngularVelocity() * rb->getAngularFactor());
  if (k & kFreezePosition) rb->setLinearVelocity(rb->getLinearVelocity() * rb->getLinearFactor());
  rb->setSleepingThresholds(settings.sleepLinearSpeed, settings.sleepAngularSpeed);
  if (b.collisionDetection() == CollisionDetection::Continuous) {
    btVector3 lo, hi;
    rb->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 ext = (hi - lo) * 0.5f;
    // The swept sphere has to fit inside the shape, so it follows the thinnest side: a lone 1 x 1
    // x 1 box has half extents of 0.5 and gets radius 0.4. Sweeping starts once a step moves the
    // body farther than that radius.
    float radius = std::max(0.005f, 0.8f * std::min({ext.x(), ext.y(), ext.z()}));
    rb->setCcdSweptSphereRadius(radius);
    rb->setCcdMotionThreshold(radius);
  } else {
    rb->setCcdMotionThreshold(0);
  }
  // A sleeping body would not react to new gravity or constraints until something touched it.
  if (!b.isKinematic()) rb->activate(true);
}

// `objectFrame` is the pose of the body's object, not of its centre of mass, since `localToBody`
// is measured from the object.
void PhysicsWorld::Impl::placeTriggers(BodyNode& n, const btTransform& objectFrame) {
  for (ColliderNode* c : n.triggers)
    if (c->own) c->own->object->setWorldTransform(objectFrame * c->localToBody);
}

// Moves the existing rigid body to its object's transform without a rebuild, and leaves its
// velocity alone. The body must be built.
void PhysicsWorld::Impl::teleport(BodyNode& n) {
  btTransform pose = objectPose(*n.object);
  btRigidBody* rb = n.actor.rigid();
  btTransform w = pose * n.principal;
  rb->setWorldTransform(w);
  // Bullet works out a kinematic body's velocity from its interpolation transform and its new one,
  // so for those the old value is left in place.
  if (!n.body->isKinematic()) {
    rb->setInterpolationWorldTransform(w);
    rb->activate(true);
    n.curPos = n.prevPos = fromBt(pose.getOrigin());
    n.curRot = n.prevRot = fromBt(pose.getRotation());
  }
  // Refreshes the bounds at once, so queries made before the next step find the body in its new
  // place.
  dynamics.updateSingleAabb(rb);
  placeTriggers(n, pose);
  n.stamp = chainStamp(n.object, n.stopAt);
  n.parent = n.object->parent();
}

}  // namespace heft
