#pragma once
// gamesaveManager: the older save flow's manager. Holds a copy of the game file's record from its
// first load (0.1 s after its first run), starts the stored level through the level loader, and
// writes the whole record after every change. When a current save store is on "GameManager", the
// coins are that store's (one owner): this copy follows it and never writes an older count over it.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "game/save/legacy/Save.h"

namespace heft::game {

class uiControl;
class levelManager;
class coinManager;
class newSaveManager;

class gamesaveManager : public Behaviour {
 public:
  /// The screen controller (for the not-enough-coins panel).
  Ref<uiControl> uic;
  /// The level loader and coin counter, taken from its own object at first run.
  Ref<levelManager> lvMan;
  Ref<coinManager> coinMan;
  /// Start the stored level once the record is loaded.
  bool playsence = true;
  /// The copy of the record.
  std::string nowsword;
  int revivePoint = 0;
  int nowlevel = 0;
  int coin = 0;
  std::vector<int> revives = std::vector<int>(12, 0);

  void start() override;

  /// Writes the copy (weapon, revive points and per-level points as held). True on success.
  bool saving();
  /// Writes a new Save and takes its values, unless the file holds the current record.
  void creatNewSave();
  /// coin += add; saves.
  void addCoin(int add);
  /// Too few coins: the not-enough-coins panel and false. Else subtracts, saves, true.
  bool subCoin(int sub);
  /// coin ≥ n; otherwise the not-enough-coins panel and false.
  bool enoughCoin(int n);
  /// nowsword = name; saves.
  void changeSword(const std::string& name);
  /// nowlevel += level (or = level), revivePoint = revives[nowlevel]; saves. Out of range: refused.
  void addLevel(int level);
  void changeLevel(int level);
  /// revivePoint = revive; saves.
  void changeRevive(int revive);
  /// Reads the game file into the copy; with playsence, starts that level (loadnextGame: with
  /// its weapon free to turn).
  void loadGame();
  void loadnextGame();
  /// Moves the game file aside (never removes the current record).
  void deleSaving();
  /// Time scale 1 and the active scene again.
  void reloadsence();
  /// Time scale 1 and the current level started again at its revive point.
  void tryAgain();
  /// A Save of the copy.
  Save CreatSave() const;
  /// The revive point stored for `level` (0 when out of range).
  int reviveOf(int level) const;

 private:
  Routine loadLater();
  void load(bool next);
  void takeStore();
  Ref<newSaveManager> nsm_;
};

}  // namespace heft::game
