#pragma once
// Squash and stretch: the scale tweens that the hit reactions and the cube creature play. The rest
// scale is taken once, at first run, so a hit that comes while the last tween still plays starts
// from the rest scale and not from a half-way one (the object would shrink for good); each step
// ends the one before it instead of leaving two tweens writing the same scale.

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/tween/easing.h"
#include "engine/tween/tweens.h"

namespace heft::game {

/// The scale tweens of one object, from the rest scale it had at first run.
class SquashTweens {
 public:
  /// Takes the rest scale (call once, at first run).
  void takeRest(const Transform& t) { rest_ = t.localScale(); }
  /// The scale taken at first run.
  const Vec3& rest() const { return rest_; }
  /// Ends the running step and tweens the scale to rest × `factor` per axis.
  void to(Transform& t, const Vec3& factor, float duration, Ease curve) {
    last_.kill();
    last_ = tween::scale(t, rest_ * factor, duration).setEase(curve);
  }

 private:
  Vec3 rest_{1};
  TweenHandle last_;
};

/// One step of a squash: the scale factor, the tween's length and curve, and the wait after it.
struct SquashStep {
  Vec3 factor;
  float duration;
  Ease curve;
  float wait;
};

}  // namespace heft::game
