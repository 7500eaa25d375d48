#pragma once
// Hazards a level drops in to threaten the weapon: the floor that reddens and blows up
// (bombFloor), the cannon (shell) and its balls (cannonball), rocks that fall once touched
// (goDownRock), the swinging knife (knifeDong), the creeping monster (smallMonster) and the sticks
// that kill it (stick). None kills by itself: a level gives the deadly parts `youdead`.

#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/level_objects/level_object_util.h"

namespace heft::game {

/// A floor tile that reddens while the weapon lies on it and blows up at red 0.95.
class bombFloor : public Behaviour {
 public:
  /// Red channel at which the tile explodes.
  static constexpr float kExplodeRed = 0.95f;
  /// Share of the way to full red taken in each physics step of contact.
  static constexpr float kRedPerStep = 0.01f;

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onCollisionEnter(const Collision& collision) override;
  void onCollisionExit(const Collision& collision) override;
  /// True once the tile has started to explode (it does so once).
  bool exploding() const { return exploding_; }

 private:
  Routine explore();
  Ref<MeshRenderer> renderer_;
  // Weapon colliders touching the tile, counted from enter to exit: a weapon lying still sleeps
  // and stops sending stays, but it is still there.
  int weaponContacts_ = 0;
  bool exploding_ = false;
};

/// The cannon's muzzle: fires a copy of `cannonball` 4 s after it appears, then every `wait` s.
class shell : public Behaviour {
 public:
  /// The ball template (a rigid body with a `cannonball`).
  TemplateRef cannonball;
  /// Seconds between shots after the first (at least kMinSpawnInterval).
  float wait = 1;

  void start() override;
  void update() override;
  /// Seconds until the next shot.
  float timeLeft() const { return time_; }

 private:
  void fire();
  Ref<GameObject> ball_;
  float time_ = 4;
};

/// A cannon ball: flies off at 13 u/s, goes at its first hit on anything but the weapon or after 10 s.
class cannonball : public Behaviour {
 public:
  static constexpr float kSpeed = 13;
  void start() override;
  void update() override;
  void onCollisionEnter(const Collision& collision) override;
  /// Does nothing (kept for scenes that call it by name).
  void deadOnTime() {}
  /// Seconds left before the ball removes itself.
  float timeLeft() const { return time_; }

 private:
  float time_ = 10;
  bool gone_ = false;
};

/// A hanging rock: when the weapon (or something interactive) touches it, it falls after
/// `waittime` s, and each of `smallrock` after its own `smalltime`.
class goDownRock : public Behaviour {
 public:
  float waittime = 1;
  std::vector<Ref<GameObject>> smallrock;
  std::vector<float> smalltime;

  void start() override;
  void onCollisionEnter(const Collision& collision) override;

 private:
  Routine waitGoDown();
  Routine goDownSmall(Ref<GameObject> rock, float delay);
};

/// The swinging knife: after `wait` s, rises to `up` in 0.6 × `time`, chops to `down` in 0.1 ×
/// `time` and rests the remaining 0.3 × `time`, for ever.
class knifeDong : public Behaviour {
 public:
  Vec3 up{0};
  Vec3 down{0};
  float wait = 0;
  /// One whole cycle in seconds (at least kMinSpawnInterval).
  float time = 2;

  void start() override;

 private:
  Routine dong(float delay, float cycle);
};

/// A little monster that creeps toward `village`, 0.004 units a frame, and dies when a stick hits it.
class smallMonster : public Behaviour {
 public:
  static constexpr float kStepPerFrame = 0.004f;
  Ref<GameObject> village;
  /// The village's position at first run, and the way to it.
  Vec3 villagePos{0};
  Vec3 direction{0};

  void start() override;
  void update() override;
  void onCollisionEnter(const Collision& collision) override;

 private:
  bool hasVillage_ = false;
};

/// A stick that kills monsters (its object is tagged "sticks"); `anotherSide` is its other end.
class stick : public Behaviour {
 public:
  Ref<GameObject> anotherSide;
};

}  // namespace heft::game
