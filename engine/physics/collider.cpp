/*
 * Holds the settings of each collider kind and tells the physics world when they change. Shape
 * setters store a cleaned-up value and mark the node dirty; nothing is rebuilt on the spot, and
 * buildShape later asks shape() for the current values. Without a node a setter just stores its
 * value, which is enough because shape() reads it when the shape is built.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/physics/internal/physics_impl.h"

namespace heft {

Collider::~Collider() = default;

void Collider::onEnable() { PhysicsInternals::implOf(world()).addCollider(*this); }

void Collider::onDisable() {
  if (!node_) return;
  if (auto* impl = PhysicsInternals::impl(world())) impl->removeCollider(*node_);
}

void Collider::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  world().syncComponent(*this);
}

void Collider::shapeChanged() {
  if (!node_) return;
  node_->shapeDirty = true;
  // The body is marked too, as its mass distribution and compound are derived from this shape.
  if (node_->body) node_->body->dirty = true;
}

void Collider::setCenter(const Vec3& c) {
  center_ = c;
  shapeChanged();
}

void Collider::setTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  if (!node_) return;
  // Moving between a body's compound and an object of its own: rebuild both sides.
  if (auto* impl = PhysicsInternals::impl(world())) impl->structureDirty = true;
  shapeChanged();
}

void Collider::setFriction(float f) { friction_ = std::max(0.f, f); }
void Collider::setBounciness(float b) { bounciness_ = std::clamp(b, 0.f, 1.f); }

Rigidbody* Collider::attachedRigidbody() const {
  // A node already knows its body, even if that is none. Without one, the parents are searched
  // from the collider's own object upwards.
  if (node_) return node_->body ? node_->body->body : nullptr;
  for (GameObject* g = gameObject(); g; g = g->parent())
    if (auto* b = g->getComponent<Rigidbody>()) return b;
  return nullptr;
}

void BoxCollider::setSize(const Vec3& s) {
  // A negative size counts as its positive length: (-1, 2, 3) is kept as (1, 2, 3).
  size_ = glm::abs(s);
  shapeChanged();
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center();
  s.size = size_;
  return s;
}

void SphereCollider::setRadius(float r) {
  radius_ = std::max(0.f, r);
  shapeChanged();
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center();
  s.radius = radius_;
  return s;
}

void CapsuleCollider::setRadius(float r) {
  radius_ = std::max(0.f, r);
  shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  height_ = std::max(0.f, h);
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  direction_ = std::clamp(axis, 0, 2);
  shapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center();
  s.radius = radius_;
  s.height = height_;
  s.axis = direction_;
  return s;
}

void MeshCollider::setMesh(std::string name) {
  mesh_ = std::move(name);
  shapeChanged();
}

void MeshCollider::setPoints(std::vector<Vec3> points) {
  points_ = std::move(points);
  shapeChanged();
}

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::ConvexHull;
  s.center = center();
  // Points into this collider without copying, so the description must not outlive it or be kept
  // across setPoints.
  s.points = &points_;
  return s;
}

}  // namespace heft
