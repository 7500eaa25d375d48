#pragma once
// The older three save files on disk: where they are, reading them with the checked decoders,
// writing them atomically, and the rules that keep the player's progress:
// - a file that holds the current record (newSave) is never written over or deleted here; a
//   change to the game file is applied to that record instead (coins, level, revive points and a
//   weapon matched by name), so both kinds of code see the same progress;
// - "deleting" an older file moves it to <name>.bak-<UTC time>; a reset copies each file it
//   replaces there first; an unreadable file is copied there before it is replaced.

#include <filesystem>
#include <string>

#include "game/save/legacy/Save.h"
#include "game/save/legacy/levelSave.h"
#include "game/save/legacy/swordSave.h"
#include "game/save/new_save.h"

namespace heft::game {

class newSaveManager;

namespace legacy {

/// The files in the persistent data directory.
std::filesystem::path gameFilePath();   // gamesave.save (shared with the current record)
std::filesystem::path levelFilePath();  // levelsave.levelsave
std::filesystem::path swordFilePath();  // swordsave.swordsave

/// What the game file holds.
enum class Holds { Nothing, LegacySave, NewRecord, Unreadable };

/// The game file read as the older code sees it: `save` is the Save it holds, or the view of the
/// current record (weapon by name) when it holds one; defaults when there is nothing usable.
struct GameFile {
  Holds holds = Holds::Nothing;
  Save save;
  newSave record;  // when holds == NewRecord
  std::string error;
};
GameFile readGameFile();

/// Stores a changed Save: into `store`'s record when a store is given (it owns the progress in
/// this scene), else onto the current record in the file when the file holds one, else as a Save.
/// Atomic; false (logged) if nothing could be written.
bool writeGameFile(const Save& save, newSaveManager* store);

/// The Save the older code sees for a current record, and the record after the older code changed it.
Save saveViewOf(const newSave& record);
void applySave(const Save& save, newSave& record);

/// A current record made from the older files (`level`, `weapons` may be null): coins, current
/// level and revive points, opened points and stars, weapons matched by name.
newSave migrate(const Save& save, const levelSave* level, const swordSave* weapons);

/// Reads the level or weapon file; false with `error` when it is missing or cannot be read.
bool readLevelFile(levelSave& out, std::string& error);
bool readSwordFile(swordSave& out, std::string& error);
/// Writes the level or weapon file atomically; refuses (false, logged) to replace a current record.
bool writeLevelFile(const levelSave& record);
bool writeSwordFile(const swordSave& record);

/// Moves a file to <name>.bak-<UTC time> (true if there was nothing to move). A file that holds the
/// current record is left in place and false is returned.
bool setAside(const std::filesystem::path& file);
/// Copies a file to <name>.bak-<UTC time>; true with the copy's path in `copy` ("" if no file).
bool keepCopy(const std::filesystem::path& file, std::filesystem::path* copy = nullptr);
/// True if the file exists and decodes as the current record.
bool fileHoldsNewRecord(const std::filesystem::path& file);

}  // namespace legacy
}  // namespace heft::game
