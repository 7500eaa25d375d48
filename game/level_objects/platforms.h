#pragma once
// Moving platforms and props: the swinging bridge (bridgeMove), spinners (rotateMe,
// transformRotate, addtou), a sign that faces the camera (rotationSu), a hinge that follows a
// driver (HJWalk), the box conveyor (autoBoxGroup, autowalkBox), the dropping lift (lift), the
// bounce pad (pong), grass that bends (movegrass), a blinking text (shan) and an authoring marker
// (EmptySceneMarker).

#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/level_objects/level_object_util.h"
#include "game/level_objects/step_body_set.h"

namespace heft::game {

/// Swings its body along `direction` as force × (2 / speed) × sin(speed × t / 2) about where it
/// started (reversed with `neg`); a kinematic body is placed on that path each physics step, a
/// dynamic one gets its velocity. Speed 0 holds still.
class bridgeMove : public Behaviour {
 public:
  bool neg = false;
  Vec3 direction{1, 0, 0};
  float force = 1;
  float speed = 1;
  /// The velocity factor of the last step, and the game time of the first run.
  float add = 0;
  float bornTime = 0;

  void start() override;
  void fixedUpdate() override;

 private:
  Ref<Rigidbody> body_;
  Vec3 origin_{0};
  double elapsed_ = 0;
};

/// Turns about the vertical axis at `speed` degrees a second (−speed unless `negative`); with a
/// body of its own it adds the torque (speed, 0, 0) as an acceleration instead.
class rotateMe : public Behaviour {
 public:
  float speed = 1;
  bool negative = false;

  void start() override;
  void update() override;
  void fixedUpdate() override;

 private:
  Ref<Rigidbody> body_;
};

/// Turns about its local axis `rotateDirection` at `speed` radians a second.
class transformRotate : public Behaviour {
 public:
  float speed = 1;
  Vec3 rotateDirection{0, 1, 0};
  void update() override;
};

/// Adds the torque `force`, in the body's own axes, every physics step.
class addtou : public Behaviour {
 public:
  Vec3 force{100, 0, 0};
  void start() override;
  void fixedUpdate() override;

 private:
  Ref<Rigidbody> rig_;
};

/// Keeps its heading equal to the camera's (a sign that faces the player), level and upright.
class rotationSu : public Behaviour {
 public:
  Ref<Transform> cam;
  void update() override;
};

/// Drives the hinge `HJ`'s spring target to the pitch of `TR` (mirrored with `negative`), kept 5°
/// inside the hinge's limits.
class HJWalk : public Behaviour {
 public:
  Ref<HingeJoint> HJ;
  Ref<Transform> TR;
  bool negative = false;
  void update() override;
  /// The spring target for a driver pitch in degrees (0..360 or signed).
  float targetFor(float pitchDegrees) const;
};

/// A conveyor: `accout` copies of `autobox`, evenly spaced from `fromm` to `too`, moving at `speed`.
class autoBoxGroup : public Behaviour {
 public:
  Ref<Transform> fromm, too;
  Vec3 from{0}, to{0};
  int accout = 4;
  float speed = 1;
  TemplateRef autobox;
  void start() override;
};

/// A conveyor box: moves at `speed` and goes back one span when it has come `dis` along the line.
class autowalkBox : public Behaviour {
 public:
  Vec3 speed{0};
  Vec3 from{0}, to{0};
  float dis = 0;
  void start() override;
  void fixedUpdate() override;

 private:
  Ref<Rigidbody> rig_;
};

/// A platform that drops when the weapon (or something interactive) lands on it, with `brother`.
class lift : public Behaviour {
 public:
  std::vector<Ref<GameObject>> brother;
  void onCollisionEnter(const Collision& collision) override;
  /// True once it has dropped (there is no way back).
  bool dropped() const { return dropped_; }

 private:
  bool dropped_ = false;
};

/// The bounce pad: while the weapon (or something interactive) stays on it, (0, 500, 0) each step.
class pong : public Behaviour {
 public:
  static constexpr float kLift = 500;
  void fixedUpdate() override { bodies_.clear(); }
  void update() override;
  void onCollisionStay(const Collision& collision) override;

 private:
  StepBodySet bodies_;
  RateLimitedLog stayLog_, lessLog_;
  float t_ = 3;
  float wait_ = 0;
};

/// Grass that lies down (90° about x in 0.8 s) when the weapon enters and stands up when it leaves.
class movegrass : public Behaviour {
 public:
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
};

/// A text that fades in over 0.7 s, stays 1 s, fades out and waits 1 s, for ever.
class shan : public Behaviour {
 public:
  void start() override;

 private:
  Routine shanshan();
  Ref<Text> textt_;
};

/// An authoring marker: the editor draws a sphere here; the game does nothing with it.
class EmptySceneMarker : public Behaviour {
 public:
  bool _debug = true;
  float _radius = 0.1f;
  Color _debugColor{0, 0, 1, 1};
};

}  // namespace heft::game
