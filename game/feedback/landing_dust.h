#pragma once
// landingDust: the weapon slamming down is heard and seen. Every physics step it compares the
// playing weapon's velocity with the step before; a sudden upward change larger than `hardSpeed`
// (a fall stopped by the ground) plays the collision thud and leaves a puff of dust under it.

#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"

namespace heft::game {

class swordManager;
class AudioMusicM;

class landingDust : public Behaviour {
 public:
  /// The weapon presenter and the sounds (set in the scene).
  Ref<swordManager> sm;
  Ref<AudioMusicM> amm;
  /// The dust puff left at a hard landing.
  TemplateRef dust;
  /// Upward change of velocity in one step (units/s) that counts as a hard landing.
  float hardSpeed = 4.5f;
  /// Seconds of game time before another landing shows.
  float quiet = 0.3f;
  /// Hard landings seen so far.
  int landings = 0;

  void fixedUpdate() override;

 private:
  Ref<Rigidbody> body_;
  GameObject* bodyOf_ = nullptr;
  Vec3 last_{0};
  bool hasLast_ = false;
  float quietUntil_ = 0;
};

}  // namespace heft::game
