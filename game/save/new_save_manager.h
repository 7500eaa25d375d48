#pragma once
// newSaveManager: the save store on "GameManager". Holds the live record `nowsave`, loads it when
// the component is created (or makes a new one), and writes the whole record to the save file,
// synchronously and atomically, after every change it makes. The one exception is the coin
// pick-up, which happens inside the physics step's contact events: its change is written at the
// end of that frame, once however many coins the frame took (a crash loses at most that frame).
//
// Index arguments out of range (level 0-11, revive point 0-4, star 0-2, weapon 0-14) are refused:
// nothing changes, nothing is written, an error goes to the log and bool operations return false.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/save/legacy/Save.h"
#include "game/save/new_save.h"

namespace heft::game {

/// Toasts shown when writes start failing and when one succeeds again.
inline constexpr const char* kNotSavingToast = "Progress is not being saved: the save file cannot be written";
inline constexpr const char* kSavedAgainToast = "Progress is saved again";
/// Toast of a second game started on the same data directory.
inline constexpr const char* kNotSavingInUseToast = "Another Heft is running: progress in this one is not saved";

class newSaveManager : public Behaviour {
 public:
  /// The live record. Read it through the store each time; creatNewSave replaces it.
  newSave nowsave;

  /// The save file: the persistent data directory + "/gamesave.save".
  static std::filesystem::path savePath();

  /// Loads the record at creation.
  void awake() override;
  /// The end of the frame: writes the record if a change asked for it (addCoinAtFrameEnd).
  void lateUpdate() override;
  /// Writes a change that is still waiting when the store goes.
  void onDestroy() override;

  // --- the store's operations -------------------------------------------------------------------
  /// Loads the file, or creates (and writes) a new record when there is none or it cannot be read;
  /// an unreadable file is first kept aside as gamesave.save.unreadable-<time>. Members that cannot
  /// be read take the new record's values and the rest is kept (the file is kept aside too). An
  /// older Save record is carried over into a new record (its file copied to
  /// gamesave.save.bak-<time>). A stored record of
  /// another shape is repaired (and written back); temporaries of interrupted writes are removed.
  void loadsave();
  /// Writes nowsave to the file atomically. False if the write failed: the in-memory record keeps
  /// its changes and the next successful write stores them. The log says why once per cause, and
  /// the player gets a toast when writes start failing and another when one succeeds again.
  bool saving();
  /// Replaces nowsave by a new record with the defaults and writes it.
  void creatNewSave();
  /// The 15-entry weapon table of a new record.
  std::vector<sword> creatNewSwordData() const;
  /// Deletes the file if it exists; nowsave stays as it is.
  void deleSaving();
  /// coin += add (held within the int32 range); writes.
  void addCoin(int add);
  /// coin += add (held within the int32 range) now; the record is written once at the end of this
  /// frame, with every other such change of the frame (at once when called between frames).
  void addCoinAtFrameEnd(int add);
  /// If coin − sub would go below 0: false, nothing changes. Otherwise subtracts, writes, true.
  bool subCoin(int sub);
  /// nowsword = sword; writes.
  void changeSword(int sword);
  /// reviveInLevel[nowlevel] = 0; writes.
  void firstrevive();
  /// nowlevel += level, then nowrevivePoint = reviveInLevel[nowlevel]; writes.
  void addLevel(int level);
  /// nowlevel = level, then nowrevivePoint = reviveInLevel[level]; writes.
  void changeLevel(int level);
  /// nowrevivePoint = revive; writes.
  void changeRevive(int revive);
  /// levelsaves[level, revivep].
  bool getRevivePoint(int level, int revivep) const;
  /// levelsaves[level, revive] = true; writes.
  void changelevelSave(int level, int revive);
  /// starsaves[level, index].
  bool ifstar(int level, int index) const;
  /// starsaves[level, index] = true; writes.
  void getstar(int level, int index);
  /// starsaves[level, index] = true and star recounted now; written once at the end of this frame,
  /// with the frame's other such changes (at once between frames).
  void getstarAtFrameEnd(int level, int index);
  /// Recounts the collected stars into star, writes (always) and returns the count.
  int getstaraccount();
  /// swords[index].force += 1; writes.
  void addSwordForce(int index);
  /// swords[nowsword].force += i; writes.
  void addNowSwordForce(int i);
  /// swords[nowsword].force (1 if nowsword is out of range).
  int getNowForce() const;
  /// swords[sword].unlock = true; writes.
  void unlockSword(int sword);
  /// swords[sword].unlock.
  bool getIfUnlock(int sword) const;
  /// Opens point 0 of every level; writes.
  void unlockLevel();
  /// Plays `level` in place of the current one, which this version cannot build (a later
  /// version's save): nowlevel and nowrevivePoint become `level`'s, but the file keeps the stored
  /// current level and revive point until the player picks a level (changeLevel, addLevel).
  void playInsteadOfCurrent(int level);
  /// True while playInsteadOfCurrent holds the stored current level back.
  bool holdsStoredLevel() const { return held_; }
  /// Writes of the save file tried since the store was created (tests and benchmarks count them).
  int fileWrites() const { return fileWrites_; }
  /// True while a change waits for the end-of-frame write.
  bool writePending() const { return writePending_; }

  /// Brings a record's arrays to the expected shape (12 levels, 15 weapons, 12 × 5 and 12 × 3
  /// grids), keeping what fits and taking the rest from a new record, and resets a current weapon,
  /// level or revive point outside its range to the new record's. Returns what was repaired ("" if
  /// nothing).
  static std::string repairShape(newSave& record);

 private:
  void tell(const char* text);
  /// Writes at the end of the frame when called inside one, at once otherwise.
  void writeAtFrameEnd();
  /// star = the number of stars taken in starsaves; returns it.
  int countStars();
  std::string lastWriteError_;  // why the last write failed ("" after a good one)
  bool toldInUse_ = false;      // the data directory is another game's, and the player was told
  bool held_ = false;           // the file keeps heldLevel_ / heldRevive_ as the current level
  bool writePending_ = false;   // a change waits for the end-of-frame write
  int fileWrites_ = 0;
  int32_t heldLevel_ = 0, heldRevive_ = 0;
  /// Takes the progress of an older Save found in the file (and of the older level and weapon
  /// files) into a new record and writes it; the older file is first copied to .bak-<time>.
  void migrateOlderSave(const Save& older);
};

}  // namespace heft::game
