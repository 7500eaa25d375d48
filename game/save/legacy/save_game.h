#pragma once
// SaveGame: the older game file's operations, each reading the record and writing it back whole.
// When a current save store (newSaveManager) is on "GameManager" the record is its record: the
// older operations then see and change that one copy instead of a file of their own.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/save/legacy/Save.h"

namespace heft::game {

class levelManager;
class coinManager;
class newSaveManager;

class SaveGame : public Behaviour {
 public:
  /// The level loader and the coin counter, taken from its own object at first run when present.
  Ref<levelManager> lvMan;
  Ref<coinManager> coinMan;

  void start() override;

  /// Writes a new Save (defaults), unless the file holds the current record.
  void creatNewSave();
  /// A Save of the loader's level, revive point and weapon and the coin counter's coins; the
  /// per-level revive points come from the stored record.
  Save CreatSave();
  /// Writes CreatSave(); the "saved" notice shows only when the write succeeded. True on success.
  bool saving();
  /// Builds the stored level with the stored weapon, or the first level when there is no file.
  void loadGame();
  /// Moves the game file aside (never removes the current record).
  void deleSaving();
  /// Time scale 1 and the active scene loaded again.
  void tryAgain();
  /// Writes CreatSave() with `level` as the current level, then loads the active scene again.
  void loadAnotherLevel(int level);
  /// Set one field of the stored record.
  void changeSword(const std::string& name);
  void changeCoin(int coin);
  void changeTheLevel(int level);
  void changeTheRevivePoint(int point);
  /// One field of the stored record.
  std::string getSword();
  int getCoinNumber();
  int getnowlevel();

  /// The stored record as this component sees it (the store's record, or the file's Save).
  Save stored();

 private:
  void takeNeighbours();
  bool store(const Save& save);
  newSaveManager* store_() const;
  Ref<newSaveManager> nsm_;
  bool took_ = false;
};

}  // namespace heft::game
