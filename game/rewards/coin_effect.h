#pragma once
// The flying-coin effect: five coins burst out of one interface element and are pulled to another
// (a coin counter when coins are earned, a button when they are spent), each removing itself once
// it is within 100 canvas units of its target.
//
// The interface canvas is not part of the physics world, so a flying coin carries its own small
// body in canvas units: a velocity, unit mass and drag, advanced at every physics step. Canvas
// units are the reference screen's pixels (1920 × 1080), so a flight looks the same in any window.

#include <random>

#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace heft::game {

class AudioMusicM;

/// coinfly: one flying coin, pulled towards `target`.
class coinfly : public Behaviour {
 public:
  /// Where it flies; set when it is created.
  Ref<GameObject> target;
  /// The target's place in canvas units, taken once when first needed.
  Vec2 target2{0, 0};
  /// Its own place at the last frame.
  Vec2 my2{0, 0};
  /// Distance to target2 at the last frame (canvas units).
  float dis = 0;
  /// Not used.
  float ldis = 4000;
  /// Velocity in canvas units per second.
  Vec3 velocity{0, 0, 0};
  /// Canvas units per unit of the pull's strength: the pull is 0.5 + (2500 − dis) / 1000 units.
  float unitScale = 1600;
  /// Velocity × 1 / (1 + step × drag) at each step, so that a coin never circles its target.
  float drag = 1.5f;

  /// Finds the sound player on "GameManager".
  void start() override;
  void update() override;
  void fixedUpdate() override;

 private:
  bool targetTaken_ = false;
  Ref<AudioMusicM> sound_;
};

/// coinEffect: starts flights of five coins between the interface's coin sources and counters.
class coinEffect : public Behaviour {
 public:
  /// One flying coin: an interface element with a `coinfly`.
  TemplateRef flycoin;
  /// Moved to the destination of a flight; the coins are pulled towards it.
  Ref<GameObject> target;
  /// Moved to the origin of a flight; the coins start there.
  Ref<GameObject> flycoinfather;
  /// Start panel's gift button; first coin counter.
  Ref<GameObject> giftbutton, coinui1;
  /// Forge's upgrade button; second coin counter.
  Ref<GameObject> powerButton, coinui2;
  /// Forge's get-coins (video) button.
  Ref<GameObject> powergetcoin;
  /// Revive-point purchase button; third coin counter.
  Ref<GameObject> buyrevive, coinui3;
  /// Level-passed panel's video button; fourth coin counter.
  Ref<GameObject> passAD, coinui4;
  /// Not used.
  float i = 1;

  // The three video rewards are virtual so that the ad tests can watch them arrive.
  /// Gift video reward on the start panel: gift button → first counter.
  virtual void giftcoinfly();
  /// Forge's get-coins video reward: get-coins button → second counter.
  virtual void powergetcoinfly();
  /// Level-passed panel's video reward: video button → fourth counter.
  virtual void passadfly();
  /// Revive-point purchase: purchase button → third counter.
  void buyrevivefly();
  /// Coins leaving the second counter for an upgrade: counter → upgrade button.
  void powercoinfly();

  /// Moves the origin to `from` and the target to `to`, then makes five coins.
  void coinfly(const Ref<GameObject>& from, const Ref<GameObject>& to);
  /// Makes one flying coin at the origin with a small random velocity, flying to the target.
  void borncoin();

 private:
  std::minstd_rand random_{20240607u};
};

}  // namespace heft::game
