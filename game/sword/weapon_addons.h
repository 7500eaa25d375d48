#pragma once
// The weapon's add-ons and two constant spinners: the blob shadow on the ground under the weapon
// (swordShadow), the thud when the weapon hits something (swordCollision), the centre of mass put
// where a marker child is (barycenter), and props kept turning by a torque (rigidbodyRotate in the
// body's own axes, tryRelativeTouque about the world's x).

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"

namespace heft::game {

class AudioMusicM;
class swordManager;

/// Lies on the ground under `playingSword` (the weapon's "center"), closing 20 % of the gap each
/// frame. The downward ray sees neither the weapon (layer 10), nor a weapon being revived (layer
/// 12), nor triggers; on a miss the shadow holds its place. With no target it follows the weapon
/// that the presenter on "GameManager" plays, else, once it has counted 5 s, any object "center".
class swordShadow : public Behaviour {
 public:
  /// Share of the gap to the spot under the weapon closed in one frame.
  static constexpr float kFollow = 0.2f;
  /// Height of the shadow above the ground.
  static constexpr float kLift = 0.01f;
  /// Seconds without a target after which the shadow looks for any "center".
  static constexpr float kSearchAfter = 5.f;

  /// The object the shadow stays under.
  Ref<GameObject> playingSword;
  /// The last hit of the downward ray.
  RaycastHit hit;
  /// Seconds counted while there is nothing to follow (never reset).
  float waittime = 0;

  void start() override;
  void update() override;
  /// The layers the downward ray tests: the defaults without the weapon's and the revival's.
  static uint32_t groundLayers();

 private:
  void takePlayedWeapon();
  Ref<swordManager> sm_;
  Ref<GameObject> takenFrom_;
};

/// Plays the collision sound of the sound player on "GameManager" whenever a collision of this
/// object begins.
class swordCollision : public Behaviour {
 public:
  void start() override;
  void onCollisionEnter(const Collision& collision) override;

 private:
  Ref<AudioMusicM> amm_;
};

/// Puts the centre of mass of this object's body where the marker `bc` is, at first run (the
/// marker's world position taken into the body's frame, so it may sit anywhere inside).
class barycenter : public Behaviour {
 public:
  /// The marker whose position becomes the centre of mass.
  Ref<Transform> bc;
  void start() override;
};

/// Torques that a frame added once at 60 frames a second, added every physics step instead and
/// scaled to the same strength per second whatever the frame rate.
float perStepTorqueScale(const Time& time);

/// Adds the torque `direction` × `force`, in the body's own axes, every physics step.
class rigidbodyRotate : public Behaviour {
 public:
  float force = 20;
  Vec3 direction{0, 1, 0};
  void start() override;
  void fixedUpdate() override;

 private:
  Ref<Rigidbody> rig_;
};

/// Adds the world torque (100, 0, 0) every physics step.
class tryRelativeTouque : public Behaviour {
 public:
  static constexpr Vec3 kTorque{100, 0, 0};
  void start() override;
  void fixedUpdate() override;

 private:
  Ref<Rigidbody> rig_;
};

}  // namespace heft::game
