#pragma once
// firstPlayTutorial: the first PLAY on a new save brings up the tutorial's hints over level 0
// while the player already steers (they point at the real pads and do not catch touches), with
// the goal, "Reach the flag!". They fade out once the weapon reaches the first campfire, after
// `showSeconds` of play, or when play stops; they are shown once (a preference remembers it).

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace heft::game {

class specialUI;
class newSaveManager;
class swordManager;

class firstPlayTutorial : public Behaviour {
 public:
  /// The preference that remembers the hints were shown.
  static constexpr const char* kSeenKey = "tutorialSeen";

  Ref<specialUI> spui;
  Ref<newSaveManager> nsm;
  Ref<swordManager> sm;
  /// The goal line inside the tutorial overlay.
  Ref<GameObject> goal;
  float showSeconds = 20;

  /// Called by the PLAY control after play has begun: shows the hints if this is the first time.
  void playStarted();
  /// True while the hints show over play.
  bool showing() const { return showing_; }

 private:
  Routine showThenHide();
  bool showing_ = false;
};

}  // namespace heft::game
