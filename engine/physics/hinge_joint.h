#pragma once
// HingeJoint: lets its object's body turn about one axis, relative to a connected body or to the
// world. Optional limits, a spring that pulls toward a target angle, and a motor.
// The angle is 0 in the pose the two had when the joint was first simulated.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace heft {

class Rigidbody;
struct HingeNode;

/// Angle limits in degrees.
struct JointLimits {
  float min = -45.f;
  float max = 45.f;
};

/// A spring toward a target angle: torque = spring × (target − angle) − damper × angular speed.
struct JointSpring {
  float spring = 0.f;          // N·m per radian
  float damper = 0.f;          // N·m per radian/s
  float targetPosition = 0.f;  // degrees
};

/// A motor that drives the hinge to a speed with at most `force` of torque.
struct JointMotor {
  float targetVelocity = 0.f;  // degrees per second
  float force = 0.f;           // N·m
};

class HingeJoint final : public Component {
 public:
  ~HingeJoint() override;

  /// The body it hangs on; null means the world. Read at each step: changing it re-makes the joint.
  Ref<Rigidbody> connectedBody;

  /// Hinge point in the object's local space.
  const Vec3& anchor() const { return anchor_; }
  void setAnchor(const Vec3& a);
  /// Hinge axis in the object's local space.
  const Vec3& axis() const { return axis_; }
  void setAxis(const Vec3& a);

  bool useLimits() const { return useLimits_; }
  void setUseLimits(bool on);
  const JointLimits& limits() const { return limits_; }
  void setLimits(const JointLimits& l);
  bool useSpring() const { return useSpring_; }
  void setUseSpring(bool on);
  const JointSpring& spring() const { return spring_; }
  void setSpring(const JointSpring& s);
  bool useMotor() const { return useMotor_; }
  void setUseMotor(bool on);
  const JointMotor& motor() const { return motor_; }
  void setMotor(const JointMotor& m);

  /// Current angle in degrees (valid after the first step; 0 before).
  float angle() const;
  /// Current angular speed about the axis in degrees per second.
  float velocity() const;

  /// Called by the engine: joins and leaves the world's simulation.
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsInternals;
  void changed(bool rebuild);

  Vec3 anchor_{0};
  Vec3 axis_{1, 0, 0};
  bool useLimits_ = false;
  bool useSpring_ = false;
  bool useMotor_ = false;
  JointLimits limits_;
  JointSpring spring_;
  JointMotor motor_;
  HingeNode* node_ = nullptr;
};

}  // namespace heft
