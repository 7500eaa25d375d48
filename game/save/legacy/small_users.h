#pragma once
// Small components of the older save flow: the "saved" notice, the coin counter, the save-point
// trigger, a probe on level buttons and the upgrade-level label.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/physics/collision.h"
#include "engine/ui/text.h"

namespace heft::game {

class SaveGame;
class gamesaveManager;
class newSaveManager;
class levelSaveManager;
class swordSaveManager;

/// On the object named "saved": its text flashes in and fades out after a successful save.
class haveSaved : public Behaviour {
 public:
  /// Starts the notice (wait a frame, to half-opaque black in 0.3 s, hold, fade out in 0.5 s).
  void saaaved();
  /// Times the notice has been started.
  int shown() const { return shown_; }

 private:
  Routine notice();
  int shown_ = 0;
};

/// The coin counter. Coins have one owner: the older manager on its object when there is one,
/// else the current save store, else the game file through SaveGame; `coin` mirrors it.
class coinManager : public Behaviour {
 public:
  /// The coins, as last read from their owner.
  int coin = 0;
  /// The game file's operations.
  Ref<SaveGame> sg;

  void start() override;

  /// coin += add, stored.
  void addCoin(int add);
  /// Too few: false. Else subtracts, stores, true.
  bool subCoin(int sub);
  /// coin ≥ n.
  bool enoughCoin(int n);
  /// The owner's count (and `coin` brought up to it).
  int current();

 private:
  void takeOwners();
  Ref<gamesaveManager> gsm_;
  Ref<newSaveManager> nsm_;
  bool took_ = false;
};

/// A save point: when an object named "fff" begins to touch it, the game is saved and `pp` shown.
class savePoint : public Behaviour {
 public:
  /// Shown after the save.
  Ref<GameObject> pp;

  void onCollisionEnter(const Collision& collision) override;
  void onTriggerEnter(Collider& other) override;

 private:
  void touched(GameObject& other);
  Ref<SaveGame> save_;
};

/// On a level button: reads whether its revive point is open at first run.
class revivePointButton : public Behaviour {
 public:
  int level = 0;
  int revivePoint = 0;
  /// The level file's manager on the object named "save".
  Ref<levelSaveManager> lsm;

  void start() override;
  /// The answer read at first run.
  bool open() const { return open_; }

 private:
  bool open_ = false;
};

/// Shows the upgrade level of the weapon in use as a number. The level is read from the weapon
/// file when it changes (after the manager's writes), not every frame.
class getNowIntensify : public Behaviour {
 public:
  Ref<swordSaveManager> ssm;
  /// Its own text, taken at first run.
  Ref<Text> text;

  void start() override;
  void update() override;

 private:
  void show(int value);
  int shownChanges_ = -1;
  int shownValue_ = -1;
};

}  // namespace heft::game
