#pragma once
// The launch scene: LaunchLogic shows the logo for a while and then loads the game scene in the
// background; LoadScene hands over when the logo animation ends, optionally after a notice.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace heft::game {

class LaunchLogic : public Behaviour {
 public:
  /// Seconds of game time the logo shows before the game scene loads.
  float _logoDelay = 2;
  Ref<GameObject> _logo;

  /// Asks for 60 frames a second and keeps the screen awake.
  void awake() override;
  void start() override;

 private:
  Routine showLogoThenLoad();
};

class LoadScene : public Behaviour {
 public:
  bool showHealthGame = false;
  Ref<GameObject> healthGame;

  /// Called by the logo animation when it ends.
  void OnLogoAnimCompleted();
  void ShowHealthGameCanvas();
  /// Loads the game scene at once (the notice panel's control).
  void LoadMenuScene();
};

}  // namespace heft::game
