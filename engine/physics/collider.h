#pragma once
// Colliders give an object a shape for contacts and queries. A collider belongs to the body on its
// own object or on its nearest ancestor (several colliders of one body form a compound); with no
// body anywhere above it, it is static. A trigger collider reports overlaps and never pushes.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace heft {

class Rigidbody;
struct ColliderNode;

/// The plain description of a collider's shape in its object's space (before scale).
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, ConvexHull };
  Kind kind = Kind::Box;
  Vec3 center{0};
  Vec3 size{1};             // box: full size
  float radius = 0.5f;      // sphere, capsule
  float height = 2.f;       // capsule: full height including the caps
  int axis = 1;             // capsule: 0 x, 1 y, 2 z
  const std::vector<Vec3>* points = nullptr;  // convex hull
};

/// Base of the box, sphere, capsule and convex mesh colliders.
class Collider : public Component {
 public:
  ~Collider() override;

  /// Centre of the shape in the object's local space.
  const Vec3& center() const { return center_; }
  void setCenter(const Vec3& c);
  /// A trigger reports enter/stay/exit overlaps and takes no part in collisions.
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);
  /// Friction coefficient (0 ice .. 1 rubber); a contact uses the average of both colliders.
  float friction() const { return friction_; }
  void setFriction(float f);
  /// Bounciness 0..1; a contact uses the average of both colliders.
  float bounciness() const { return bounciness_; }
  void setBounciness(float b);
  /// The enabled switch; a disabled collider leaves the simulation (its contacts exit).
  bool enabled() const override { return enabled_; }
  void setEnabled(bool on);

  /// The body this collider belongs to (own object or nearest ancestor), or nullptr if static.
  Rigidbody* attachedRigidbody() const;
  /// The shape description (used by the physics world to build it).
  virtual ColliderShape shape() const = 0;

  /// Called by the engine: joins and leaves the world's simulation.
  void onEnable() override;
  void onDisable() override;

 protected:
  /// Subclasses call this when their shape values change.
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  friend struct PhysicsInternals;
  Vec3 center_{0};
  bool isTrigger_ = false;
  bool enabled_ = true;
  float friction_ = 0.6f;
  float bounciness_ = 0.f;
  ColliderNode* node_ = nullptr;  // owned by the physics world while the collider is enabled
};

/// A box of `size` around `center`.
class BoxCollider final : public Collider {
 public:
  const Vec3& size() const { return size_; }
  void setSize(const Vec3& s);
  ColliderShape shape() const override;

 private:
  Vec3 size_{1};
};

/// A sphere of `radius` around `center` (scaled by the largest axis of the object's scale).
class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float r);
  ColliderShape shape() const override;

 private:
  float radius_ = 0.5f;
};

/// A capsule along a local axis: `height` is its full length including both caps.
class CapsuleCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float r);
  float height() const { return height_; }
  void setHeight(float h);
  /// 0 = x, 1 = y (default), 2 = z.
  int direction() const { return direction_; }
  void setDirection(int axis);
  ColliderShape shape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.f;
  int direction_ = 1;
};

/// The convex hull of a mesh's vertices. Give the points in code (setPoints), or name a mesh that
/// the physics world's mesh source resolves (PhysicsWorld::setMeshSource).
class MeshCollider final : public Collider {
 public:
  /// Name of the mesh asset whose vertices make the hull ("" = the mesh source's default).
  const std::string& mesh() const { return mesh_; }
  void setMesh(std::string name);
  /// The hull's points in the object's local space.
  const std::vector<Vec3>& points() const { return points_; }
  void setPoints(std::vector<Vec3> points);
  ColliderShape shape() const override;

 private:
  friend struct PhysicsInternals;
  std::string mesh_;
  std::vector<Vec3> points_;
};

}  // namespace heft
