#pragma once
// Water: currents that push the weapon while it is in their trigger (waterFlow along the zone's
// Euler angles, waterFlow2 along `direction` up to a speed), buoyancy that grows with depth
// (flotage for the weapon, flotageNew with damping) and a body's own drag switch (waterDrag).
// Each zone acts once per body and physics step, whatever number of its colliders are inside.

#include <array>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"
#include "game/level_objects/level_object_util.h"
#include "game/level_objects/step_body_set.h"

namespace heft::game {

/// A current pushing the weapon along the zone's Euler angles read as a vector, × `forcee`.
class waterFlow : public Behaviour {
 public:
  float forcee = 1;
  void fixedUpdate() override { bodies_.clear(); }
  void onTriggerStay(Collider& other) override;
  /// The force the zone adds per step to a body inside.
  Vec3 push() const;

 private:
  StepBodySet bodies_;
  RateLimitedLog log_;
};

/// A current along `direction` that pushes with 10 × `forcee` until the speed along it is 5 × `forcee`.
class waterFlow2 : public Behaviour {
 public:
  float forcee = 1;
  Vec3 direction{1, 0, 0};
  void fixedUpdate() override { bodies_.clear(); }
  void onTriggerStay(Collider& other) override;

 private:
  StepBodySet bodies_;
  RateLimitedLog log_;
};

/// What the two buoyancy zones share: the surface and full-immersion heights and the lift factor.
class buoyancyZone : public Behaviour {
 public:
  float waterSurfaceY = 0;
  float entireInWaterY = -1;
  Ref<GameObject> waterSurface;
  Ref<GameObject> entireIn;

  void start() override;
  void fixedUpdate() override { bodies_.clear(); }
  /// 0 at or above the surface, 1 at or below the full-immersion height. With both markers at one
  /// height: 1 below the surface, 0 at or above it.
  float depthAt(float y) const;
  /// Upward force on a body whose centre of mass is at height y: its weight × lerp(atSurface, 1.4, depth).
  Vec3 liftFor(const Rigidbody& body, float y, float atSurface) const;

 protected:
  StepBodySet bodies_;
  float gravity_ = 9.81f;
};

/// Buoyancy for the weapon (layer 10): half its weight at the surface, 1.4 × fully under.
class flotage : public buoyancyZone {
 public:
  void onTriggerStay(Collider& other) override;

 private:
  RateLimitedLog log_;
};

/// Buoyancy with damping for interactive bodies and the weapon: its full weight at the surface,
/// 1.4 × fully under, drags raised to 1.5 while inside and given back when the body leaves.
class flotageNew : public buoyancyZone {
 public:
  static constexpr float kWaterDrag = 1.5f;
  void onTriggerEnter(Collider& other) override;
  void onTriggerStay(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  struct Inside {
    Handle body;
    Ref<Rigidbody> ref;
    float drag = 0, angularDrag = 0;
    int colliders = 0;
  };
  Inside* entryFor(Handle body);
  std::array<Inside, 8> inside_{};
};

/// On a body: in "water2" zones drag 0.3 and angular drag 0.5, in "water" zones left to the zone,
/// elsewhere the body's own drags (taken at first run). Decided once per physics step.
class waterDrag : public Behaviour {
 public:
  static constexpr float kFlowDrag = 0.3f;
  static constexpr float kFlowAngularDrag = 0.5f;

  void start() override;
  void fixedUpdate() override;
  void onTriggerStay(Collider& other) override;
  /// Zones of each kind touched in the last physics step.
  bool inWater() const { return inWater_; }
  bool inWater2() const { return inWater2_; }

 private:
  Ref<Rigidbody> body_;
  float ownDrag_ = 0, ownAngularDrag_ = 0.05f;
  bool inWater_ = false, inWater2_ = false;
};

}  // namespace heft::game
