#pragma once
// sandboxRun: what a level-object sandbox scene (heft --scene sandbox/...) needs to be played: it
// puts a copy of `weapon` at `spawn`, hands it to the steering and the death zones (through the
// presenter on "GameManager") and the camera rig, and after a death or a fall brings the game back
// and the weapon to `spawn` after one second.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/follow_rig.h"

namespace heft::game {

class swordManager;
class CBGameController;

class sandboxRun : public Behaviour {
 public:
  /// Template of the weapon to play.
  std::string weapon = "weapons/salami";
  /// Where the weapon starts and comes back to (it hovers 1.5 above it).
  Ref<Transform> spawn;
  /// The camera rig that follows the weapon.
  Ref<FollowRig> rig;
  /// Below this height (world y) the weapon is taken back.
  float fallLimit = -30;

  void update() override;
  /// Brings the game back to speed and the weapon to its spawn, at rest.
  void respawn();
  /// The weapon in play (empty before the first frame).
  GameObject* playing() const { return playing_.get(); }

 private:
  void setUp();
  Ref<GameObject> playing_;
  Ref<swordManager> sm_;
  Ref<CBGameController> steer_;
  float deadFor_ = 0;
  bool setUp_ = false;
};

}  // namespace heft::game
