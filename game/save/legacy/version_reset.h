#pragma once
// updateSave: the older files' version reset, when its object is created. saveManager: starts the
// game object after a short wait. ifversion: a probe that reads the game file at first run.
//
// The reset keeps the player's progress: with no stored "version" (a first start, or a player who
// has only ever run the current save code) it creates only the files that are missing; only a
// stored version that differs replaces the older files, each first copied to <name>.bak-<UTC time>.
// A game file holding the current record is never replaced. The version is stored once every file
// is done, so an interrupted reset is finished on the next start.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace heft::game {

class newSaveManager;
class SaveGame;
class swordSaveManager;
class levelSaveManager;

class updateSave : public Behaviour {
 public:
  /// The save-format version this build applies.
  float nowversion = 1;

  void awake() override;

  /// What the last run did: nothing, created missing files, or replaced the files.
  enum class Outcome { Untouched, Created, Reset, Failed };
  Outcome outcome() const { return outcome_; }

 private:
  Outcome outcome_ = Outcome::Untouched;
};

class saveManager : public Behaviour {
 public:
  /// The current save store (its record is kept, never reset here).
  Ref<newSaveManager> nsm;
  /// The object activated after the wait.
  Ref<GameObject> game;

  void start() override;

 private:
  Routine go();
};

class ifversion : public Behaviour {
 public:
  /// The older save components of its own object.
  Ref<SaveGame> sg;
  Ref<swordSaveManager> ssm;
  Ref<levelSaveManager> lsm;

  void start() override;
};

}  // namespace heft::game
