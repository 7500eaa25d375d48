#pragma once
// levelSaveManager and swordSaveManager: the older level and weapon files. Every operation reads
// the file and every change writes it back whole, atomically. A missing or unreadable file reads
// as a new record (logged); indices out of range are refused (logged, nothing written).

#include <vector>

#include "engine/core/component.h"
#include "game/save/legacy/levelSave.h"
#include "game/save/legacy/swordSave.h"

namespace heft::game {

class levelSaveManager : public Behaviour {
 public:
  /// Writes a new levelSave.
  void createLevelSave();
  /// Moves the level file aside.
  void deleLVS();
  /// levelsaves[level, revivep] (false when out of range).
  bool getRevivePoint(int level, int revivep);
  /// levelsaves[level, revive] = true; writes.
  void changelevelSave(int level, int revive);
  /// starsaves[level, index] (false when out of range).
  bool ifstar(int level, int index);
  /// starsaves[level, index] = true; writes.
  void getstar(int level, int index);

  /// The record in the file (a new one when there is none).
  levelSave read() const;
};

class swordSaveManager : public Behaviour {
 public:
  /// The upgrade level of the weapon in use, as last read.
  int forcee = 1;
  /// The weapon table, as last read.
  std::vector<sword> swordSavehere;

  void start() override;

  /// Writes a new swordSave.
  void newSwordSave();
  /// Moves the weapon file aside.
  void deleSS();
  /// swords[nowsword].force.
  int getNowForce();
  /// forcee = getNowForce().
  void getForceHere();
  /// swords[nowsword].force += i (held within 1-50); writes; then getForceHere.
  void addNowSwordForce(int i);
  /// swords[nowsword].force = floor(force × f) + 1, held within 1-50; writes; then getForceHere.
  void mutiplyNowSwordForce(float f);
  /// swordSavehere = the file's table.
  void getSwordSaveHere();
  /// swords[i].unlock = true; writes; then getSwordSaveHere.
  void unlockSword(int i);
  /// swords[i].unlock (false when out of range).
  bool getIfUnlock(int i);

  /// The record in the file (a new one when there is none).
  swordSave read() const;
  /// Counts writes of the weapon file and changes of forcee (for the display to notice).
  int changes() const { return changes_; }

 private:
  bool write(const swordSave& s);
  int changes_ = 0;
};

}  // namespace heft::game
