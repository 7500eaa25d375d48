#pragma once
// The cube creature (cubb): it adopts the object named "ball" that comes into its trigger as its
// father, wanders around it and, at intervals, lunges at it again and again. Bumped by the weapon
// (or by something interactive) it squashes and stretches, and either dashes once toward its
// father (while following) or calms down and follows for 10 s (while striking).

#include <cstdint>
#include <random>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween_module.h"
#include "game/level_objects/level_object_util.h"
#include "game/level_objects/squash.h"

namespace heft::game {

class cubb : public Behaviour {
 public:
  enum class state : int32_t { follow = 0, strike = 1, runTo = 2 };
  /// Seconds of following after a hit during a strike.
  static constexpr float kCalmDown = 10.f;
  /// Length of a lunge and of a dash, and the distance at which a wander target is replaced.
  static constexpr float kLunge = 2.5f, kNearTarget = 3.f;
  /// Largest pitch or roll left alone, in degrees.
  static constexpr float kTiltLimit = 10.f;

  /// True while one of the wobbles (gethitRo, planeRotate) runs.
  bool rotating = false;
  state mystate = state::follow;
  /// The state the waddle (walk) hands over to.
  state targetState = state::follow;
  /// The object followed and lunged at; set in the scene or adopted from a "ball".
  Ref<GameObject> father;
  /// The current wander target, and whether there is one.
  Vec3 walkToPlace{0};
  bool haveWalkToPlace = false;
  /// The squash and stretch runs.
  bool hitBigging = false;
  /// The strike loop is inside an iteration.
  bool striking = false;
  /// Seconds to the next strike.
  float time = 0;

  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
  void onCollisionEnter(const Collision& collision) override;

  /// Start the routines that nothing of the creature starts: a yaw shake, a tilt wobble, a waddle.
  void gethitRo() { startRoutine(shake()); }
  void planeRotate() { startRoutine(wobble()); }
  void walk() { startRoutine(waddle()); }

  /// A new wander target: the father's place plus whole offsets from -6 to 5 on x and z.
  void chooseWalkToPlace();
  /// The signed angle in -180..180 for Euler degrees in 0..360.
  static float signedDegrees(float degrees) { return degrees > 180.f ? degrees - 360.f : degrees; }

 private:
  void followStep();
  Routine gethitBig();
  Routine strikee();
  Routine getHitRun(Vec3 hit);
  Routine shake();
  Routine wobble();
  Routine waddle();
  Ref<Rigidbody> body_;
  SquashTweens squash_;
  TweenHandle follow_;
  std::minstd_rand random_{20240611u};
  RateLimitedLog placeLog_{2.f};
};

}  // namespace heft::game
