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
  if (!c0 || !c1) return true;
  cp.m_combinedFriction = 0.5f * (c0->collider->friction() + c1->collider->friction());
  cp.m_combinedRestitution = 0.5f * (c0->collider->bounciness() + c1->collider->bounciness());
  return true;
}

bool sameScale(const Vec3& a, const Vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), Vec3(1e-6f))); }

btTransform objectPose(const GameObject& g) {
  const Transform* t = g.transform();
  return makeTransform(t->position(), t->rotation());
}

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
  if (bodies) {
    for (auto& up : *bodies) {
      BodyNode& n = *up;
      if (!n.dynamic()) continue;
      btRigidBody* rb = n.actor.rigid();
      if (!rb->isActive()) continue;
      const Rigidbody& b = *n.body;
      btVector3 v = rb->getLinearVelocity();
      btVector3 w = rb->getAngularVelocity();
      if (b.drag() > 0) v *= 1.f / (1.f + dt * b.drag());
      if (b.angularDrag() > 0) w *= 1.f / (1.f + dt * b.angularDrag());
      float raw = PhysicsInternals::rawMaxAngular(b);
      float maxW = raw >= 0 ? raw : defaultMaxAngularSpeed;
      float w2 = w.length2();
      if (w2 > maxW * maxW && w2 > 0) w *= maxW / std::sqrt(w2);
      rb->setLinearVelocity(v);
      rb->setAngularVelocity(w);
    }
  }
  btDiscreteDynamicsWorld::integrateTransforms(dt);
}

// --- Impl: lifetime ---------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
  gContactAddedCallback = &combineMaterials;
  dynamics.bodies = &bodies;
  dynamics.setGravity(toBt(settings.gravity));
  dynamics.getSolverInfo().m_numIterations = settings.solverIterations;
  dynamics.setDebugDrawer(&debugDraw);
}

PhysicsWorld::Impl::~Impl() {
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
  bodies.clear();
  colliders.clear();
}

// --- Impl: registration -----------------------------------------------------------------------

void PhysicsWorld::Impl::addCollider(Collider& c) {
  if (PhysicsInternals::node(c)) return;
  auto n = std::make_unique<ColliderNode>();
  n->collider = &c;
  n->id = nextColliderId++;
  n->index = colliders.size();
  PhysicsInternals::node(c) = n.get();
  colliders.push_back(std::move(n));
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
  std::unique_ptr<ColliderNode> gone = std::move(colliders[n.index]);
  swapRemove(colliders, n.index);
  gone.reset();
  if (!dispatching && !events.empty()) dispatch();
}

void PhysicsWorld::Impl::addBody(Rigidbody& b) {
  if (PhysicsInternals::node(b)) return;
  GameObject* g = b.gameObject();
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
  for (ColliderNode* c : n.solids) c->body = nullptr, c->attached = false;
  for (ColliderNode* c : n.triggers) c->body = nullptr, c->attached = false;
  for (auto& h : hinges)
    if (h->own == &n || h->connected == &n) {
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

// --- Impl: Bullet objects ---------------------------------------------------------------------

int PhysicsWorld::Impl::layerOf(const Actor& a) const {
  if (a.kind == Actor::Kind::Body) return a.body->object->layer();
  return a.single->collider->gameObject()->layer();
}

void PhysicsWorld::Impl::addToWorld(Actor& a) {
  if (a.inWorld || !a.object) return;
  a.layer = layerOf(a);
  int group = int(1u << unsigned(a.layer));
  int mask = filterMask(a.layer);
  if (a.kind == Actor::Kind::Body) dynamics.addRigidBody(a.rigid(), group, mask);
  else dynamics.addCollisionObject(a.object.get(), group, mask);
  a.inWorld = true;
}

void PhysicsWorld::Impl::removeFromWorld(Actor& a) {
  if (!a.inWorld) return;
  if (a.kind == Actor::Kind::Body) dynamics.removeRigidBody(a.rigid());
  else dynamics.removeCollisionObject(a.object.get());
  a.inWorld = false;
}

bool PhysicsWorld::Impl::buildShape(ColliderNode& n, const Vec3& scale) {
  n.shape.reset();
  n.scale = scale;
  n.shapeDirty = false;
  const ColliderShape d = n.collider->shape();
  const Vec3 s = glm::abs(scale);
  constexpr float kMin = 1e-4f;
  switch (d.kind) {
    case ColliderShape::Kind::Box: {
      Vec3 half = glm::max(d.size * 0.5f * s, Vec3(kMin));
      auto box = std::make_unique<btBoxShape>(toBt(half));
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
      float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
      float r = std::max(kMin, d.radius * across);
      float cylinder = std::max(0.f, d.height * s[a] - 2 * r);
      n.volume = 3.14159265f * r * r * cylinder + 4.18879f * r * r * r;
      if (a == 0) n.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (a == 2) n.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else n.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      break;
    }
    case ColliderShape::Kind::ConvexHull: {
      const std::vector<Vec3>* pts = d.points;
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
        hull->addPoint(toBt(q), false);
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
      }
      hull->recalcLocalAabb();
      hull->setMargin(0.01f);
      hull->initializePolyhedralFeatures();
      Vec3 ext = glm::max(hi - lo, Vec3(kMin));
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
    o->setWorldTransform(n.body->actor.object ? n.body->actor.object->getWorldTransform() * n.body->principal.inverse() *
                                                    n.localToBody
                                              : objectPose(*n.body->object) * n.localToBody);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    o->setActivationState(ISLAND_SLEEPING);
    o->setWorldTransform(makeTransform(t->transformPoint(n.collider->center()), t->rotation()));
  }
  o->setCollisionFlags(flags);
  o->setUserPointer(a.get());
  n.own = std::move(a);
  addToWorld(*n.own);
}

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
    principal = solids[0]->localToBody;
    solids[0]->shape->calculateLocalInertia(mass, inertia);
  } else if (solids.size() > 1) {
    btCompoundShape tmp(false);
    scratchMasses.clear();
    for (ColliderNode* c : solids) {
      tmp.addChildShape(c->localToBody, c->shape.get());
      scratchMasses.push_back(totalVolume > 0 ? mass * c->volume / totalVolume : mass / btScalar(solids.size()));
    }
    tmp.calculatePrincipalAxisTransform(scratchMasses.data(), principal, inertia);
  }
  n.computedCom = fromBt(principal.getOrigin());
  if (PhysicsInternals::hasCustomCom(rb)) principal.setOrigin(toBt(PhysicsInternals::customCom(rb)));
  n.principal = principal;
  n.inertia = fromBt(inertia);
  n.inertiaRotation = glm::normalize(fromBt(principal.getRotation()));

  btCollisionShape* shape = &emptyShape;
  btTransform principalInv = principal.inverse();
  if (solids.size() == 1) {
    btTransform rel = principalInv * solids[0]->localToBody;
    bool identity = rel.getOrigin().length2() < 1e-12f && std::abs(std::abs(rel.getRotation().w()) - 1) < 1e-7f;
    if (identity) {
      shape = solids[0]->shape.get();
      n.actor.single = solids[0];
    }
  }
  if (!solids.empty() && !n.actor.single) {
    n.actor.compound = std::make_unique<btCompoundShape>(solids.size() > 4);
    for (ColliderNode* c : solids) n.actor.compound->addChildShape(principalInv * c->localToBody, c->shape.get());
    n.actor.children = solids;
    shape = n.actor.compound.get();
  }

  const bool kinematic = rb.isKinematic();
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
    r->setLinearVelocity(toBt(PhysicsInternals::storedVelocity(rb)));
    r->setAngularVelocity(toBt(PhysicsInternals::storedAngularVelocity(rb)));
  }
  applyProps(n);

  n.stamp = chainStamp(n.object, n.stopAt);
  n.parent = n.object->parent();
  n.scale = t->lossyScale();
  n.curPos = n.prevPos = fromBt(pose.getOrigin());
  n.curRot = n.prevRot = fromBt(pose.getRotation());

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
  if (k & kFreezeRotation) rb->setAngularVelocity(rb->getAngularVelocity() * rb->getAngularFactor());
  if (k & kFreezePosition) rb->setLinearVelocity(rb->getLinearVelocity() * rb->getLinearFactor());
  rb->setSleepingThresholds(settings.sleepLinearSpeed, settings.sleepAngularSpeed);
  if (b.collisionDetection() == CollisionDetection::Continuous) {
    btVector3 lo, hi;
    rb->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 ext = (hi - lo) * 0.5f;
    float radius = std::max(0.005f, 0.8f * std::min({ext.x(), ext.y(), ext.z()}));
    rb->setCcdSweptSphereRadius(radius);
    rb->setCcdMotionThreshold(radius);
  } else {
    rb->setCcdMotionThreshold(0);
  }
  if (!b.isKinematic()) rb->activate(true);
}

void PhysicsWorld::Impl::placeTriggers(BodyNode& n, const btTransform& objectFrame) {
  for (ColliderNode* c : n.triggers)
    if (c->own) c->own->object->setWorldTransform(objectFrame * c->localToBody);
}

void PhysicsWorld::Impl::teleport(BodyNode& n) {
  btTransform pose = objectPose(*n.object);
  btRigidBody* rb = n.actor.rigid();
  btTransform w = pose * n.principal;
  rb->setWorldTransform(w);
  if (!n.body->isKinematic()) {
    rb->setInterpolationWorldTransform(w);
    rb->activate(true);
    n.curPos = n.prevPos = fromBt(pose.getOrigin());
    n.curRot = n.prevRot = fromBt(pose.getRotation());
  }
  dynamics.updateSingleAabb(rb);
  placeTriggers(n, pose);
  n.stamp = chainStamp(n.object, n.stopAt);
  n.parent = n.object->parent();
}

// --- Impl: keeping Bullet in line with the objects ----------------------------------------------

void PhysicsWorld::Impl::resolveStructure() {
  structureDirty = false;
  for (auto& b : bodies) {
    b->stopAt = nullptr;
    b->depth = 0;
    for (GameObject* g = b->object->parent(); g; g = g->parent()) {
      if (!b->stopAt && bodyByObject.count(g)) b->stopAt = g;
      ++b->depth;
    }
  }
  std::stable_sort(bodies.begin(), bodies.end(), [](auto& x, auto& y) { return x->depth < y->depth; });
  for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->index = i;

  for (auto& up : colliders) {
    ColliderNode& n = *up;
    BodyNode* target = nullptr;
    for (GameObject* g = n.collider->gameObject(); g && !target; g = g->parent())
      if (auto it = bodyByObject.find(g); it != bodyByObject.end()) target = it->second;
    bool trigger = n.collider->isTrigger();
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
      teardownBody(*target, true);
    } else {
      buildOwnActor(n);
    }
  }
}

void PhysicsWorld::Impl::sync(bool forQuery) {
  if (!forQuery) {
    // Components marked destroyed leave now (their contacts exit); they are freed at frame end.
    for (size_t i = hinges.size(); i-- > 0;)
      if (hinges[i]->joint->isDestroyed()) removeHinge(*hinges[i]);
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
      if (n.shapeDirty || chainStamp(g, n.body->object) != n.stamp) n.body->dirty = true;
      continue;
    }
    uint64_t stamp = chainStamp(g, nullptr);
    if (n.shapeDirty || !n.own) {
      if (!n.shapeDirty && !n.own && stamp == n.stamp) continue;  // a shape that could not be built
      buildOwnActor(n);
      continue;
    }
    if (stamp != n.stamp) {
      Transform* t = g->transform();
      if (!sameScale(t->lossyScale(), n.scale)) {
        buildOwnActor(n);
        continue;
      }
      btCollisionObject* o = n.own->object.get();
      o->setWorldTransform(makeTransform(t->transformPoint(n.collider->center()), t->rotation()));
      dynamics.updateSingleAabb(o);
      n.stamp = stamp;
    }
    if (n.own->layer != g->layer()) {
      removeFromWorld(*n.own);
      addToWorld(*n.own);
    }
  }
  for (auto& up : bodies)
    if (up->object->parent() != up->parent && up->built) structureDirty = true;
  if (structureDirty) resolveStructure();

  for (auto& up : bodies) {
    BodyNode& n = *up;
    if (n.dirty || !n.built) {
      buildBody(n);
      continue;
    }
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
  if (!forQuery)
    for (auto& h : hinges) syncHinge(*h);
}

void PhysicsWorld::Impl::applyForces(BodyNode& n, float dt) {
  if (n.hasForces) {
    n.hasForces = false;
    if (n.dynamic()) {
      btRigidBody* rb = n.actor.rigid();
      const float m = n.body->mass();
      Vec3 dv = (n.force * dt + n.impulse) / m + n.acceleration * dt + n.velocityChange;
      rb->updateInertiaTensor();
      btVector3 dw = rb->getInvInertiaTensorWorld() * toBt(n.torque * dt + n.angularImpulse) +
                     toBt(n.angularAcceleration * dt + n.angularVelocityChange);
      rb->setLinearVelocity(rb->getLinearVelocity() + toBt(dv) * rb->getLinearFactor());
      rb->setAngularVelocity(rb->getAngularVelocity() + dw * rb->getAngularFactor());
      rb->activate(true);
    }
    n.force = n.acceleration = n.impulse = n.velocityChange = Vec3(0);
    n.torque = n.angularAcceleration = n.angularImpulse = n.angularVelocityChange = Vec3(0);
  }
  if (n.built) {
    btRigidBody* rb = n.actor.rigid();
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
      n.prevPos = n.curPos;
      n.prevRot = n.curRot;
      continue;
    }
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
    if (chainStamp(n.object, n.stopAt) != n.stamp) continue;  // code moved it: that pose wins
    Vec3 p = glm::mix(n.prevPos, n.curPos, alpha);
    Quat q = glm::slerp(n.prevRot, n.curRot, alpha);
    n.object->transform()->setPositionAndRotation(p, q);
    n.stamp = chainStamp(n.object, n.stopAt);
  }
}

float PhysicsWorld::Impl::maxAngular(const Rigidbody& b) const {
  float raw = PhysicsInternals::rawMaxAngular(b);
  return raw >= 0 ? raw : settings.defaultMaxAngularSpeed;
}

// --- Impl: hinges -----------------------------------------------------------------------------

void PhysicsWorld::Impl::destroyConstraint(HingeNode& h) {
  if (!h.constraint) return;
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
  if (!own->built || (cb && (!conn || !conn->built)) || conn == own) return;
  if (h.constraint && (h.own != own || h.connected != conn || own->generation != h.ownGeneration ||
                       (conn && conn->generation != h.connectedGeneration)))
    destroyConstraint(h);
  if (!h.constraint) {
    if (!h.haveFrames || h.connectedHandle != (cb ? cb->handle() : Handle{})) {
      Transform* t = j.transform();
      Vec3 x = glm::normalize(t->rotation() * glm::normalize(j.axis()));
      Vec3 helper = std::abs(x.y) < 0.9f ? kUp : kRight;
      Vec3 z = glm::normalize(glm::cross(x, helper));
      Vec3 y = glm::cross(z, x);
      btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
      btTransform w(basis, toBt(t->transformPoint(j.anchor())));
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
    h.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(rbConn, rbOwn, inConn, inOwn, RO_XYZ);
    auto* c = h.constraint.get();
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    c->setLimit(4, 0, 0);
    c->setLimit(5, 0, 0);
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
    own->actor.rigid()->activate(true);
    if (conn) conn->actor.rigid()->activate(true);
  }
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
  m.dynamics.getSolverInfo().m_numIterations = std::max(1, s.solverIterations);
  m.dynamics.defaultMaxAngularSpeed = s.defaultMaxAngularSpeed;
  for (auto& b : m.bodies) {
    b->propsDirty = true;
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
  m.dynamics.stepSimulation(dt, 0, dt);
  ++m.steps;
  m.writeBack();
  m.collectContacts();
  m.dispatch();
}

void PhysicsWorld::afterRoutines(World& world) { impl_->interpolate(world.time().fixedAlpha); }

}  // namespace heft
