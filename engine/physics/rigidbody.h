#pragma once
// Rigidbody: makes its object (and the colliders below it) move under forces, gravity and contacts.
//
// Forces and torques added during a frame accumulate and act at the next physics step. Setting the
// object's transform from code teleports the body; a kinematic body follows its transform and pushes
// dynamic bodies on its way. After each step the body writes its pose back to the transform.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace heft {

struct BodyNode;

/// How addForce/addTorque values act.
enum class ForceMode {
  Force,           // over the step: velocity += value × step ÷ mass (torques: ÷ inertia)
  Acceleration,    // over the step, ignoring mass: velocity += value × step
  Impulse,         // at once: velocity += value ÷ mass (torques: ÷ inertia)
  VelocityChange,  // at once, ignoring mass: velocity += value
};

/// Locks of motion along or about world axes.
enum RigidbodyConstraints : uint32_t {
  kConstraintsNone = 0,
  kFreezePositionX = 1u << 0,
  kFreezePositionY = 1u << 1,
  kFreezePositionZ = 1u << 2,
  kFreezeRotationX = 1u << 3,
  kFreezeRotationY = 1u << 4,
  kFreezeRotationZ = 1u << 5,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

/// How the body avoids passing through thin colliders between steps.
enum class CollisionDetection { Discrete = 0, Continuous = 1 };

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  // --- mass and damping ------------------------------------------------------------------------
  /// Mass in kilograms (> 0); spread over the solid colliders by their volume.
  float mass() const { return mass_; }
  void setMass(float m);
  /// Linear drag: each step velocity × 1 / (1 + step × drag).
  float drag() const { return drag_; }
  void setDrag(float d);
  /// Angular drag: each step angular velocity × 1 / (1 + step × angularDrag).
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  /// Angular speed limit in rad/s; a negative value means the project default (7 unless changed).
  float maxAngularVelocity() const;
  void setMaxAngularVelocity(float radiansPerSecond);
  /// The body's own limit as set (negative: it follows the project default).
  float maxAngularVelocitySetting() const { return maxAngularVelocity_; }

  // --- switches --------------------------------------------------------------------------------
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  /// A kinematic body is moved by its transform only (code, tweens) and pushes dynamic bodies.
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool on);
  /// Position and rotation locks (RigidbodyConstraints bits).
  uint32_t constraints() const { return constraints_; }
  void setConstraints(uint32_t bits);
  /// Writes a pose between the last two steps into the transform each frame for smooth drawing.
  bool interpolate() const { return interpolate_; }
  void setInterpolate(bool on);
  /// Continuous collision detection for fast bodies (the player's weapon).
  CollisionDetection collisionDetection() const { return collisionDetection_; }
  void setCollisionDetection(CollisionDetection mode);

  // --- motion ----------------------------------------------------------------------------------
  /// World velocity of the centre of mass (units/s).
  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  /// World angular velocity (rad/s).
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& w);
  /// Velocity of the body at a world point (linear plus the spin's contribution).
  Vec3 pointVelocity(const Vec3& worldPoint) const;

  // --- forces (act at the next step) -----------------------------------------------------------
  void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  /// A force given in the body's own axes.
  void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  /// A torque given in the body's own axes.
  void addRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  /// A force at a world point: also turns the body about its centre of mass.
  void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

  // --- mass distribution -----------------------------------------------------------------------
  /// Centre of mass in the object's local space (from the colliders unless set).
  Vec3 centerOfMass() const;
  void setCenterOfMass(const Vec3& local);
  /// Goes back to the centre of mass computed from the colliders.
  void resetCenterOfMass();
  /// The centre of mass set with setCenterOfMass, and whether it is in use (scene files, copies).
  const Vec3& customCenterOfMass() const { return customCenterOfMass_; }
  bool usesCustomCenterOfMass() const { return hasCustomCenterOfMass_; }
  void setUseCustomCenterOfMass(bool on);
  /// Centre of mass in world space.
  Vec3 worldCenterOfMass() const;
  /// Moments of inertia about the object's own x, y and z axes through the centre of mass, in
  /// place of those computed from the colliders: a long thin weapon can be given more inertia
  /// about its length than its shape has, so knocks on its edges do not roll it over.
  void setInertiaTensor(const Vec3& momentsAboutOwnAxes);
  /// Goes back to the inertia computed from the colliders.
  void resetInertiaTensor();
  /// The moments set with setInertiaTensor, and whether they are in use (scene files, copies).
  const Vec3& customInertiaTensor() const { return customInertia_; }
  bool usesCustomInertiaTensor() const { return hasCustomInertia_; }
  void setUseCustomInertiaTensor(bool on);
  /// Principal moments of inertia (kg·m²) and the rotation of their axes in the object's space.
  Vec3 inertiaTensor() const;
  Quat inertiaTensorRotation() const;

  // --- pose ------------------------------------------------------------------------------------
  /// The simulated pose (the transform may show an interpolated one).
  Vec3 position() const;
  Quat rotation() const;

  // --- sleeping --------------------------------------------------------------------------------
  bool isSleeping() const;
  void wakeUp();
  void sleep();

  /// Called by the engine: joins and leaves the world's simulation.
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsInternals;
  void changed(bool rebuild);

  float mass_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = -1.f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool interpolate_ = false;
  bool hasCustomCenterOfMass_ = false;
  bool hasCustomInertia_ = false;
  Vec3 customInertia_{0};
  uint32_t constraints_ = kConstraintsNone;
  CollisionDetection collisionDetection_ = CollisionDetection::Discrete;
  Vec3 customCenterOfMass_{0};
  // Values held while the body is not in a simulation (set before it is built, kept while disabled).
  Vec3 velocity_{0};
  Vec3 angularVelocity_{0};
  BodyNode* node_ = nullptr;  // owned by the physics world while the body is enabled
};

}  // namespace heft
