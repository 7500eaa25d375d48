#pragma once
// The finish: flagString is the trigger at a level's flag (the object "FlagString" + level) and
// passTheLevel the small operations of the level-passed panel.
//
// Passing pays 100 coins, resets the level's checkpoint progress, opens the next level and makes
// it current, then shows the level-passed panel with the finished level's stars. The last level
// that exists (the fewer of the game's level templates and the record's 12) has no next level:
// passing it pays and shows the panel as usual, but the current level stays where it is, no level
// beyond is opened and the panel's "next" control gives way to an all-done note.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/common/game_manager.h"
#include "game/save/new_save_manager.h"

namespace heft::game {

class gameStateManager;
class uiControl;

/// flagString: fires once per copy of its level when the player's weapon reaches it.
class flagString : public Behaviour {
 public:
  /// Activated when the level is passed (the flag's glow and sparks).
  Ref<GameObject> sign;
  /// The save store, found on "GameManager" at first run.
  Ref<newSaveManager> nsm;
  /// The flag has been passed.
  bool haveBreak = false;

  /// Finds the save store, the game state controller, the screen controller and the weapon
  /// presenter on "GameManager".
  void start() override;
  void onTriggerEnter(Collider& other) override;

  /// Number of levels a pass can lead to: the game's level templates up to the last one named, at
  /// most the record's 12.
  int levelCount() const;

 private:
  Ref<gameStateManager> gsm_;
  Ref<uiControl> ui_;
  WeaponPresenter presenter_;
};

/// passTheLevel: operations of the level-passed panel bound to its controls.
class passTheLevel : public Behaviour {
 public:
  /// The panel's coin control (an image with a button).
  Ref<GameObject> coin;
  /// The "next level" control; hidden after passing the last level.
  Ref<GameObject> next;
  /// A note shown in its place after passing the last level.
  Ref<GameObject> allDone;
  /// True when the last pass opened the next level and made it current.
  bool advanced = true;

  /// Finds the game state controller on "GameManager".
  void start() override;

  /// The coin control turns grey and stops taking clicks.
  void havedGetCoin();
  /// Slides the panel in: its local height to 0 in 0.2 s.
  void passthelevel();
  /// Slides the panel out: its local height to 3000 in 0.2 s.
  void outpasslevel();
  /// Plays the level just passed again (one level back if the pass advanced, else the same one).
  void playagain();

 private:
  Ref<gameStateManager> gsm_;
};

}  // namespace heft::game
