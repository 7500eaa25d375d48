#pragma once
// Transform: local position, rotation and scale relative to the parent, and the world values
// computed from them. Every object has exactly one, created with it.

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace heft {

class Transform final : public Component {
 public:
  // --- local values ----------------------------------------------------------------------------
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p) { localPosition_ = p; touch(); }
  void setLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); touch(); }
  void setLocalScale(const Vec3& s) { localScale_ = s; touch(); }
  /// Local Euler degrees, each in [0, 360).
  Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

  // --- world values ----------------------------------------------------------------------------
  Vec3 position() const;
  void setPosition(const Vec3& p);
  Quat rotation() const;
  void setRotation(const Quat& q);
  /// World Euler degrees, each in [0, 360).
  Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
  /// World scale, ignoring any shear from rotated non-uniform parents.
  Vec3 lossyScale() const;
  /// Sets world position and rotation in one go.
  void setPositionAndRotation(const Vec3& p, const Quat& q);

  /// rotation × (0,0,1), rotation × (0,1,0), rotation × (1,0,0).
  Vec3 forward() const { return rotation() * kForward; }
  Vec3 up() const { return rotation() * kUp; }
  Vec3 right() const { return rotation() * kRight; }

  /// Matrix from this object's space to world space, and back.
  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  /// Point and direction conversions between local and world space.
  Vec3 transformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
  Vec3 inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1)); }
  Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

  /// Moves by a vector in world space (or local axes if `local`).
  void translate(const Vec3& by, bool local = false);
  /// Turns by Euler degrees about local axes (default) or world axes.
  void rotate(const Vec3& degrees, bool local = true);
  /// Turns so that forward points at the target, keeping up as close to `worldUp` as possible.
  void lookAt(const Vec3& target, const Vec3& worldUp = kUp);

  // --- hierarchy ------------------------------------------------------------------------------
  /// Parent transform, or nullptr for a root.
  Transform* parent() const;
  /// Reparents; with worldPositionStays the world pose is kept, else the local values are.
  void setParent(Transform* parent, bool worldPositionStays = true);
  size_t childCount() const;
  Transform* child(size_t i) const;
  /// Descendant by a path of child names ("dead/HOME"); nullptr if any step is missing.
  Transform* find(std::string_view path) const;
  /// Position among the parent's children.
  size_t siblingIndex() const;
  void setSiblingIndex(size_t i);

  /// Counter that grows whenever this transform's local values are set (physics uses it).
  uint32_t version() const { return version_; }

 private:
  void touch() { ++version_; }
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  uint32_t version_ = 0;
};

}  // namespace heft
