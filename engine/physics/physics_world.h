#pragma once
// PhysicsWorld: the physics module of a World. Steps the simulation once per fixed step (after
// every fixedUpdate), then sends the contact events of that step:
//   1 bodies and colliders are brought in line with their objects (teleports, kinematic targets,
//     layers, new and removed components), accumulated forces are applied;
//   2 the simulation advances one step (drag and the angular speed limit are applied in it);
//   3 dynamic bodies write their pose to their transforms;
//   4 collision and trigger enter/stay/exit events go to the behaviours on each collider's object
//     and on its body's object (a pair is reported once per step per collider pair).
// Handlers may destroy or deactivate objects and change bodies: a destroyed object gets no further
// event, and the other side of each of its contacts gets an exit at once.
// Bodies that ask for interpolation show a pose between the last two steps from the end of the
// frame's routines (so lateUpdate and drawing see it) until the next frame begins; fixedUpdate and
// update always see the simulated pose.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/physics/debug_lines.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/queries.h"

namespace heft {

class Collider;
class GameObject;
class HingeJoint;
class MeshCollider;
class Rigidbody;
class World;
struct PhysicsInternals;

class PhysicsWorld final : public Module {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  /// The world's physics module, added on first use.
  static PhysicsWorld& of(World& world);

  // --- settings --------------------------------------------------------------------------------
  /// Applies gravity, the layer matrix and the defaults (takes effect at once for every body).
  void configure(const PhysicsSettings& settings);
  const PhysicsSettings& settings() const;
  /// Supplies convex-hull points for mesh colliders that name a mesh: fills `points` (object
  /// space) and returns true, or returns false if the mesh is unknown.
  using MeshSource = std::function<bool(const MeshCollider&, std::vector<Vec3>& points)>;
  void setMeshSource(MeshSource source);

  // --- queries (see the state after the last step and any change made since) -------------------
  /// First hit of a ray; false if nothing is hit within maxDistance. `direction` need not be unit.
  bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
               uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseSettings);
  /// Every hit of a ray, nearest first, into `hits` (cleared first). Returns the count.
  int raycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& hits,
                 float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::UseSettings);
  /// Sweeps a box (half extents, orientation) from `center` along `direction`; first hit.
  /// Colliders the box already overlaps at its start are not reported.
  bool boxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit& hit,
               const Quat& orientation = Quat(1, 0, 0, 0), float maxDistance = kInfinity,
               uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseSettings);

  // --- debug -----------------------------------------------------------------------------------
  /// Appends line segments outlining every enabled collider (colours in debug_lines.h).
  void debugLines(std::vector<DebugLine>& out);
  /// Bodies and colliders currently in the simulation (for tests and diagnostics).
  int bodyCount() const;
  int colliderCount() const;
  /// Physics steps taken so far.
  uint64_t stepCount() const;

  // --- module ----------------------------------------------------------------------------------
  void beginFrame(World& world) override;
  void physicsStep(World& world, float dt) override;
  void afterRoutines(World& world) override;

  static constexpr float kInfinity = 1e30f;

 private:
  friend struct PhysicsInternals;
  friend class Collider;
  friend class Rigidbody;
  friend class HingeJoint;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace heft
