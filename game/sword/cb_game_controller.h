#pragma once
// CBGameController: the two steering controls. While the left control (or A) is held, a torque of
// 35 × force about the weapon's own z axis acts every physics step; while the right control (or
// D) is held, 30 × force about its own x axis. force = 1 + 0.02 × (upgrade level − 1).

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"

namespace heft::game {

class swordManager;
class AudioMusicM;

class CBGameController : public Behaviour {
 public:
  Ref<Rigidbody> rigid;
  /// Marker objects of the weapon ("uph", "downh", "1head", "2head") for the direction indicator.
  Ref<Transform> upHead, bottomHead, d1, d2;
  bool isZRotating = false;
  bool isYRotating = false;
  Ref<swordManager> sm;
  /// Steering multiplier from the weapon's upgrade level.
  float force = 1;
  Ref<AudioMusicM> amm;

  static constexpr float kLeftTorque = 35;
  static constexpr float kRightTorque = 30;

  void start() override;
  void fixedUpdate() override;

  void LeftButtonDown();
  void RightButtonDown();
  void LeftButtonUp();
  void RightButtonUp();
  /// Recomputes force from the save store on this object.
  void changeforce();
};

}  // namespace heft::game
