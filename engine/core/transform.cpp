/*
 * Computes world values from local ones by walking up the parent chain on each call; nothing is
 * cached. World setters convert into the parent's space and end in the local setters, which raise
 * the version. Hierarchy edits move the owning unique_ptr between child lists and scene root
 * lists, keeping parent and scene pointers in step.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace heft {

Transform* Transform::parent() const {
  GameObject* p = gameObject()->parent();
  return p ? p->transform() : nullptr;
}

// Scale applies first, then rotation, then translation; the parent's matrix goes on the left so
// that it acts last.
Mat4 Transform::localToWorldMatrix() const {
  Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1), localScale_);
  if (Transform* p = parent()) return p->localToWorldMatrix() * local;
  return local;
}

Vec3 Transform::position() const {
  if (Transform* p = parent()) return p->transformPoint(localPosition_);
  return localPosition_;
}

void Transform::setPosition(const Vec3& pos) {
  if (Transform* p = parent()) setLocalPosition(p->inverseTransformPoint(pos));
  else setLocalPosition(pos);
}

Quat Transform::rotation() const {
  if (Transform* p = parent()) return glm::normalize(p->rotation() * localRotation_);
  return localRotation_;
}

// Solves parent * local = q for the local rotation, hence the inverse on the left.
void Transform::setRotation(const Quat& q) {
  if (Transform* p = parent()) setLocalRotation(glm::inverse(p->rotation()) * q);
  else setLocalRotation(q);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
  setPosition(p);
  setRotation(q);
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
  return s;
}

// A local move is only rotated, not scaled: (0, 0, 2) on an object yawed by 90 degrees moves it 2
// world units along +x, whatever its scale.
void Transform::translate(const Vec3& by, bool local) {
  setPosition(position() + (local ? rotation() * by : by));
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::rotate(const Vec3& degrees, bool local) {
  Quat q = quatFromEuler(degrees);
  if (local) setLocalRotation(localRotation_ * q);
  else setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 dir = target - position();
  // A target at the object's own position gives no direction, so the rotation is kept.
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  Vec3 up = worldUp;
  // An up vector parallel to dir would make the cross product zero and its normalization NaN.
  // Looking straight up, dir.y is 1, so kForward replaces it.
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = std::abs(dir.y) < 0.9f ? kUp : kForward;
  // Columns right, up, forward of a left-handed frame whose forward is +z.
  Vec3 right = glm::normalize(glm::cross(up, dir));
  Vec3 realUp = glm::cross(dir, right);
  glm::mat3 m(right, realUp, dir);
  setRotation(glm::quat_cast(m));
}

size_t Transform::childCount() const { return gameObject()->childCount(); }
Transform* Transform::child(size_t i) const { return gameObject()->child(i)->transform(); }

Transform* Transform::find(std::string_view path) const {
  GameObject* g = gameObject()->find(path);
  return g ? g->transform() : nullptr;
}

// Detaches the object from its current list, attaches it to the new parent or to the active
// scene's roots, then optionally restores the world pose. Asking for the current parent changes
// nothing, not even the version.
void Transform::setParent(Transform* newParent, bool worldPositionStays) {
  GameObject* self = gameObject();
  GameObject* np = newParent ? newParent->gameObject() : nullptr;
  if (np == self->parent()) return;
  for (GameObject* a = np; a; a = a->parent())
    if (a == self) return;  // would make a cycle
  // The world pose must be read before relinking, because it depends on the old parent chain.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();

  // Take ownership out of the old place.
  std::unique_ptr<GameObject> owned;
  // Moves the pointer out before erasing its entry; otherwise the erase would destroy the object.
  // The object must be in the list, as the search result is used unchecked.
  auto take = [&](std::vector<std::unique_ptr<GameObject>>& v) {
    auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == self; });
    owned = std::move(*it);
    v.erase(it);
  };
  if (self->parent_) take(self->parent_->children_);
  else take(self->scene_->roots_);

  if (np) {
    self->parent_ = np;
    self->scene_ = np->scene_;
    np->children_.push_back(std::move(owned));
  } else {
    self->parent_ = nullptr;
    self->scene_ = &self->world().activeScene();
    self->scene_->roots_.push_back(std::move(owned));
  }
  // Keep the scene pointer of the whole tree in line.
  self->forEachInTree([&](GameObject& g) { g.scene_ = self->scene_; });

  // These setters now convert through the new parent. World scale 6 under a parent scale of 3
  // gives local 2; an axis where the parent scale is 0 takes the world value, avoiding a division
  // by zero.
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1);
    setLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
  }
  touch();
  self->world().refreshTree(*self);
}

size_t Transform::siblingIndex() const {
  GameObject* self = gameObject();
  const auto& v = self->parent_ ? self->parent_->children_ : self->scene_->roots_;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].get() == self) return i;
  return 0;
}

// The index counts positions after removal: in A, B, C, D, moving A to 2 gives B, C, A, D. A
// larger index than the list allows puts the object last.
void Transform::setSiblingIndex(size_t index) {
  GameObject* self = gameObject();
  auto& v = self->parent_ ? self->parent_->children_ : self->scene_->roots_;
  // Must be found before the move below, since the search compares the stored pointers.
  size_t cur = siblingIndex();
  auto owned = std::move(v[cur]);
  v.erase(v.begin() + long(cur));
  index = std::min(index, v.size());
  v.insert(v.begin() + long(index), std::move(owned));
}

}  // namespace heft
