#pragma once
// Small behaviours of level hazards: waitDie removes its object after a while, attackWillDead
// removes its object when something tagged "interactive" hits it, onenterrotate sets its body
// spinning when the weapon enters its trigger.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"

namespace heft::game {

class waitDie : public Behaviour {
 public:
  /// Seconds (scaled) until the object is removed.
  float wtime = 0;
  void update() override;

 private:
  bool gone_ = false;
};

class attackWillDead : public Behaviour {
 public:
  void onCollisionEnter(const Collision& collision) override;
};

class onenterrotate : public Behaviour {
 public:
  /// Spin rate in radians per second about `direction`.
  float force = 20;
  Vec3 direction{0, 1, 0};
  void start() override;
  void onTriggerEnter(Collider& other) override;

 private:
  Ref<Rigidbody> body_;
};

}  // namespace heft::game
