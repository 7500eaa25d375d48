#pragma once
// Hit reactions and faces: three squash-and-stretch reactions to a bump by the weapon or by
// something interactive (gethitBig, getHitBigContro with its own factors per axis, getHitBigFace
// which also opens the eyes and the mouth), and eyes that follow the weapon (eyesMove).

#include <array>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/level_objects/squash.h"

namespace heft::game {

/// Swells to 2, squashes to 0.5, then 1.3, 0.8 and back to rest; may be hit again after 0.7 s.
class gethitBig : public Behaviour {
 public:
  /// The five steps: scale factor, duration, easing, wait after (the last has none).
  static const std::array<SquashStep, 5> kSteps;
  void start() override;
  void onCollisionEnter(const Collision& collision) override;
  /// True while a reaction runs.
  bool bigging() const { return bigging_; }

 private:
  Routine gethitBigg();
  bool bigging_ = false;
  SquashTweens squash_;
};

/// Stretches by (xSmx, ySmx, zSmx), squashes by (xSm, ySm, zSm), then a fifth of each, then rest;
/// may be hit again after 0.9 s. All factors 1: no change of size.
class getHitBigContro : public Behaviour {
 public:
  float xSmx = 1, ySmx = 1, zSmx = 1;
  float xSm = 1, ySm = 1, zSm = 1;
  void start() override;
  void onCollisionEnter(const Collision& collision) override;
  bool bigging() const { return bigging_; }

 private:
  Routine gethitBigg();
  bool bigging_ = false;
  SquashTweens squash_;
};

/// A face: squashes as gethitBig does while its eyes open wide and its mouth drops open, then
/// rests; may be hit again after 1.0 s.
class getHitBigFace : public Behaviour {
 public:
  /// Scale of the eyes and the mouth while surprised, and at rest.
  static constexpr Vec3 kEyesWide{0.07f, 0.08f, 0.07f}, kMouthOpen{0.1f, 0.25f, 0.07f};
  static constexpr Vec3 kEyesRest{0.055f}, kMouthRest{0.03f};
  Ref<Transform> eye1, eye2, mouth;
  void start() override;
  void onCollisionEnter(const Collision& collision) override;
  bool bigging() const { return bigging_; }

 private:
  Routine gethitBigg();
  bool bigging_ = false;
  SquashTweens squash_;
};

/// Eyes that look toward the weapon once it has entered this object's trigger: each shifts from
/// its rest place by up to 0.11 local units per axis, in full when the weapon is 5 units away. The
/// distances are measured along the axes of the eyes' parent (the world's for a face not turned),
/// so a face turned to the camera still looks toward the weapon, not away from it.
class eyesMove : public Behaviour {
 public:
  /// Largest shift of an eye, and the distance at which it is reached.
  static constexpr float kMaxShift = 0.11f, kFullAt = 5.f;
  Ref<Transform> eye1, eye2;
  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override { seen(other); }
  void onTriggerStay(Collider& other) override { seen(other); }
  /// Sets the eyes for the target's place.
  void lookat();
  /// The object followed (empty until the weapon came in).
  GameObject* lookTarget() const { return lookTarget_.get(); }

 private:
  void seen(Collider& other);
  Ref<GameObject> lookTarget_;
  Vec3 eye1po_{0}, eye2po_{0};
};

}  // namespace heft::game
