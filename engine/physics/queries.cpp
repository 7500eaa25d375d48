// Ray and box casts with layer masks.

#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/internal/physics_impl.h"

namespace heft {

namespace {

// Filters a query in two stages: acceptsActor rejects whole Bullet objects before the exact test,
// and accept then judges the single collider that was hit.
struct QueryFilter {
  uint32_t mask = kAllLayers;
  bool hitTriggers = true;

  // Layers are not tested at this stage, because the colliders of one compound can sit on objects
  // with different layers.
  bool acceptsActor(const btCollisionObject* o) const {
    auto* a = static_cast<const Actor*>(o->getUserPointer());
    if (!a) return false;
    if (!hitTriggers && a->kind == Actor::Kind::Trigger) return false;
    return true;
  }
  // The collider a hit names, if its object's layer is in the mask and it is still alive.
  ColliderNode* accept(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) const {
    auto* a = static_cast<const Actor*>(o->getUserPointer());
    if (!a) return nullptr;
    // For a compound shape Bullet reports the child's index in m_triangleIndex; -1 stands for an
    // actor with a single shape.
    ColliderNode* c = a->colliderAt(a->compound && info ? info->m_triangleIndex : -1);
    // A sync made for a query leaves destroyed colliders in the world, so they are dropped here.
    if (!c || c->collider->isDestroyed()) return nullptr;
    // The default mask has bit 2 cleared, so a collider on layer 2 is rejected.
    if (!(mask & (1u << unsigned(c->collider->gameObject()->layer())))) return nullptr;
    if (!hitTriggers && c->collider->isTrigger()) return nullptr;
    return c;
  }
};

// The rigidbody stays null for a collider that belongs to no body.
RaycastHit makeHit(ColliderNode& c, const btVector3& point, const btVector3& normal, float distance) {
  RaycastHit h;
  h.point = fromBt(point);
  h.normal = glm::normalize(fromBt(normal));
  h.distance = distance;
  h.collider = c.collider;
  h.rigidbody = c.body ? c.body->body : nullptr;
  h.gameObject = c.collider->gameObject();
  return h;
}

// Gathers ray hits in one of two modes: every accepted hit goes into hits when all is set,
// otherwise closest keeps the nearest so far. In the first mode, hits must be set before the cast.
struct RayCollector final : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  bool all = false;
  btVector3 from, to;
  float length = 0;
  std::vector<RaycastHit>* hits = nullptr;
  RaycastHit closest;
  bool found = false;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.acceptsActor(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    ColliderNode* c = filter.accept(r.m_collisionObject, r.m_localShapeInfo);
    // Returning the old fraction leaves the ray at its length, so a rejected collider does not
    // hide what lies behind it.
    if (!c) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    btVector3 point = from.lerp(to, r.m_hitFraction);
    // The fraction runs from 0 at the start to 1 at the end, so 0.2 on a ray of length 50 is a
    // distance of 10.
    RaycastHit h = makeHit(*c, point, normal, r.m_hitFraction * length);
    m_collisionObject = r.m_collisionObject;
    if (all) {
      hits->push_back(h);
      // The fraction is not lowered, so Bullet goes on reporting hits beyond this one.
      return m_closestHitFraction;
    }
    // Shortens the ray to this hit, which makes Bullet pass over anything farther away.
    m_closestHitFraction = r.m_hitFraction;
    closest = h;
    found = true;
    return r.m_hitFraction;
  }
};

// The box cast's counterpart of RayCollector, which keeps the nearest hit only.
struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  float length = 0;
  RaycastHit closest;
  bool found = false;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.acceptsActor(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    if (r.m_hitFraction <= 0) return m_closestHitFraction;  // overlapping at the start
    ColliderNode* c = filter.accept(r.m_hitCollisionObject, r.m_localShapeInfo);
    if (!c) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_closestHitFraction = r.m_hitFraction;
    // Despite its name, m_hitPointLocal is in world space for a sweep, so it needs no transform.
    closest = makeHit(*c, r.m_hitPointLocal, normal, r.m_hitFraction * length);
    found = true;
    return r.m_hitFraction;
  }
};

// An infinite cast stops where nothing can be hit any more: past the far side of the world's bounds.
float castLength(btBroadphaseInterface& broadphase, const Vec3& origin, float maxDistance) {
  btVector3 lo, hi;
  broadphase.getBroadphaseAabb(lo, hi);
  float reach = 0;
  for (int i = 0; i < 8; ++i) {
    // The three bits of i pick the low or high side on each axis: i = 5 takes high x, low y and
    // high z.
    Vec3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
    reach = std::max(reach, glm::length(corner - origin));
  }
  // The extra unit carries the cast past the farthest corner and keeps the length above 0. With
  // that corner 80 away, a limit of 1e30 becomes 81, which also keeps hit fractions precise.
  return std::min(maxDistance, reach + 1.f);
}

// Rejects directions that cannot be normalized: near-zero vectors and those with an infinite or
// NaN component.
bool usable(const Vec3& v) { return glm::length(v) > 1e-8f && std::isfinite(v.x + v.y + v.z); }

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggers triggers) {
  // Written as a negation so that a NaN distance fails too. The caller's hit is left as it was
  // whenever the function returns false.
  if (!usable(direction) || !(maxDistance > 0)) return false;
  Impl& m = *impl_;
  // Brings in moves and new colliders since the last step, without removing components or running
  // event handlers.
  m.sync(true);
  Vec3 dir = glm::normalize(direction);
  RayCollector cb;
  // UseSettings defers to the project-wide flag; any other value counts as yes only if it is
  // Collide.
  cb.filter = {layerMask, triggers == QueryTriggers::UseSettings ? m.settings.queriesHitTriggers : triggers == QueryTriggers::Collide};
  cb.length = castLength(m.broadphase, origin, maxDistance);
  cb.from = toBt(origin);
  cb.to = toBt(origin + dir * cb.length);
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // exact on round shapes
  m.dynamics.rayTest(cb.from, cb.to, cb);
  if (!cb.found) return false;
  hit = cb.closest;
  return true;
}

int PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& hits, float maxDistance,
                             uint32_t layerMask, QueryTriggers triggers) {
  // Cleared before the checks, so a refused cast does not leave the hits of an earlier one.
  hits.clear();
  if (!usable(direction) || !(maxDistance > 0)) return 0;
  Impl& m = *impl_;
  m.sync(true);
  Vec3 dir = glm::normalize(direction);
  RayCollector cb;
  cb.filter = {layerMask, triggers == QueryTriggers::UseSettings ? m.settings.queriesHitTriggers : triggers == QueryTriggers::Collide};
  cb.all = true;
  cb.hits = &hits;
  cb.length = castLength(m.broadphase, origin, maxDistance);
  cb.from = toBt(origin);
  cb.to = toBt(origin + dir * cb.length);
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // exact on round shapes
  m.dynamics.rayTest(cb.from, cb.to, cb);
  // Bullet reports hits in no useful order. Hits at equal distance may come out either way round.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return int(hits.size());
}

bool PhysicsWorld::boxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit& hit,
                           const Quat& orientation, float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  if (!usable(direction) || !(maxDistance > 0)) return false;
  Impl& m = *impl_;
  m.sync(true);
  Vec3 dir = glm::normalize(direction);
  // Negative extents are made positive and flat ones get a minimum of 0.0001, so the box always
  // has some thickness.
  btBoxShape box(toBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
  SweepCollector cb;
  cb.filter = {layerMask, triggers == QueryTriggers::UseSettings ? m.settings.queriesHitTriggers : triggers == QueryTriggers::Collide};
  cb.length = castLength(m.broadphase, center, maxDistance);
  btTransform from = makeTransform(center, orientation);
  // Both ends share one orientation, so the box slides without turning.
  btTransform to = makeTransform(center + dir * cb.length, orientation);
  m.dynamics.convexSweepTest(&box, from, to, cb);
  if (!cb.found) return false;
  hit = cb.closest;
  return true;
}

void PhysicsWorld::debugLines(std::vector<DebugLine>& out) {
  Impl& m = *impl_;
  m.sync(true);
  // The drawer writes to the caller's vector only during this call; the pointer is reset at the
  // end so it cannot outlive that vector.
  m.debugDraw.out = &out;
  auto draw = [&](const Actor& a, const Color& color) {
    if (!a.object || !a.inWorld) return;
    m.debugDraw.color = color;
    m.dynamics.debugDrawObject(a.object->getWorldTransform(), a.object->getCollisionShape(), btVector3(1, 1, 1));
  };
  // Covers colliders with an actor of their own: static ones, and triggers including those that
  // belong to a body. Solid colliders of a body are drawn with that body below.
  for (auto& c : m.colliders)
    if (c->own) draw(*c->own, c->own->kind == Actor::Kind::Trigger ? debug_colors::kTrigger : debug_colors::kStatic);
  for (auto& b : m.bodies) {
    // A body without any solid shape has nothing to outline.
    if (!b->built || (!b->actor.single && !b->actor.compound)) continue;
    const Color& color = b->body->isKinematic()      ? debug_colors::kKinematic
                         : b->actor.object->isActive() ? debug_colors::kDynamic
                                                       : debug_colors::kSleeping;
    draw(b->actor, color);
  }
  m.debugDraw.out = nullptr;
}

}  // namespace heft
