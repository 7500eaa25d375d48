#pragma once
// levelbutton: one button of the level list. Every 0.3 s it re-reads the save record: a reached
// level (its first revive point open) drops its lock and becomes pressable; a level that has no
// template yet shows "coming soon" and stays closed; the level being played shows its frame.
// Pressing is wired in the scene (the list closes, gameStateManager.reloadLevel(n), then
// `playAfterFlight`, which starts play once the weapon has flown to the level's start).

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"

namespace heft::game {

class newSaveManager;
class gameStateManager;
class uiControl;

class levelbutton : public Behaviour {
 public:
  /// The save store.
  Ref<newSaveManager> nsm;
  /// The level this button stands for.
  int lvindex = 0;
  /// Lock picture over the button, hidden once the level is reached.
  Ref<GameObject> lockpic;
  /// The button on this object (taken at first run when not set).
  Ref<Button> bu;
  /// Seconds left until the next unlock check.
  float w = 0.3f;

  /// The game state controller: tells which levels have a template (optional: all do without it).
  Ref<gameStateManager> gsm;
  /// Screen controller whose playGame starts play after the flight.
  Ref<uiControl> uicon;
  /// Shown instead of the lock for a level without a template (optional).
  Ref<GameObject> soonpic;
  /// Frame shown while this is the level being played (optional).
  Ref<GameObject> current;
  /// Seconds the weapon takes to fly to the level's start before play begins.
  float flightTime = 1.1f;

  void start() override;
  void update() override;
  /// Re-reads the record and updates lock, button, "coming soon" and frame.
  void check();
  /// Starts play (screens, then game state) once the weapon has reached the new level's start.
  void playAfterFlight();
  /// True if the level has a template to build.
  bool hasTemplate() const;
};

}  // namespace heft::game
