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
  /// The body steered: the weapon in play's (taken from the presenter when empty).
  Ref<Rigidbody> rigid;
  /// Marker objects of the weapon ("uph", "downh", "1head", "2head") for the direction indicator.
  Ref<Transform> upHead, bottomHead, d1, d2;
  /// The left (about z) and right (about x) controls are held.
  bool isZRotating = false;
  bool isYRotating = false;
  /// The weapon presenter (set in the scene).
  Ref<swordManager> sm;
  /// Steering multiplier from the weapon's upgrade level.
  float force = 1;
  /// The sound player: the turning sound while a control is held.
  Ref<AudioMusicM> amm;

  /// Torque of the left and right controls, times force.
  static constexpr float kLeftTorque = 35;
  static constexpr float kRightTorque = 30;

  /// Takes the multiplier from the weapon's upgrade level.
  void start() override;
  /// Applies the held controls' torques, and takes the weapon's body and markers once it has one.
  void fixedUpdate() override;

  // --- the controls (wired to the two pads' press and release) --------------------------------
  /// The left control is pressed: it turns about z, with the turning sound.
  void LeftButtonDown();
  /// The right control is pressed: it turns about x, with the turning sound.
  void RightButtonDown();
  /// The left control is let go: the turning sound stops.
  void LeftButtonUp();
  /// The right control is let go: the turning sound stops.
  void RightButtonUp();
  /// Recomputes force from the save store on this object.
  void changeforce();
};

}  // namespace heft::game
