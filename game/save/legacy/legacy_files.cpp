/*
 * Moves progress between the three older files, the older structs and the current record. Reading
 * the game file tries the current format first and the older one second, and what it finds decides
 * how a later write is made. saveViewOf and applySave are the two directions of the same
 * translation, while migrate builds a whole current record from older ones. The level and weapon
 * files share one guarded path for reading and one for writing.
 */
#include "game/save/legacy/legacy_files.h"

#include <algorithm>
#include <span>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/storage.h"
#include "game/save/legacy/legacy_format.h"
#include "game/save/new_save_manager.h"
#include "game/save/save_format.h"

namespace heft::game::legacy {
namespace fs = std::filesystem;

namespace {

// Only a view: the string must outlive the span and stay unchanged while it is used.
std::span<const uint8_t> asBytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// <file>.bak-<UTC time>, with a number added when that name is taken.
fs::path backupName(const fs::path& file) {
  const std::string stamp = storage::utcStamp();
  fs::path p = file;
  p += ".bak-" + stamp;
  std::error_code ec;
  // Numbering starts at 2, so a second copy within the same stamp ends in "-2" and a third in
  // "-3"; an earlier copy is not replaced.
  for (int n = 2; fs::exists(p, ec); ++n) {
    p = file;
    p += ".bak-" + stamp + "-" + std::to_string(n);
  }
  return p;
}

bool writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::string error;
  if (storage::writeFileAtomic(path, bytes.data(), bytes.size(), error)) return true;
  log::error("cannot write " + path.string() + ": " + error);
  return false;
}

// Writes an older record unless the file holds the current one.
bool writeOlder(const fs::path& path, const std::vector<uint8_t>& bytes) {
  if (fileHoldsNewRecord(path)) {
    log::error(path.string() + " holds the current save record; the older record is not written over it");
    return false;
  }
  return writeBytes(path, bytes);
}

// Shared by the level and weapon files; the decoder passed in decides which record is expected. A
// missing file is reported as "no file" before a read is tried.
template <class Record>
bool readOlder(const fs::path& path, Record& out, std::string& error,
               bool (*decode)(std::span<const uint8_t>, Record&, std::string&)) {
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    error = "no file";
    return false;
  }
  std::string bytes;
  if (!storage::readFile(path, bytes, error)) return false;
  return decode(asBytes(bytes), out, error);
}

// The first match wins. An empty name gives -1, so a record without a weapon name cannot pick a
// table entry that has no name either.
int swordIndexByName(const std::vector<sword>& table, const std::string& name) {
  for (size_t i = 0; i < table.size(); ++i)
    if (!name.empty() && table[i].name == name) return int(i);
  return -1;
}

}  // namespace

fs::path gameFilePath() { return storage::dataDir() / "gamesave.save"; }
fs::path levelFilePath() { return storage::dataDir() / "levelsave.levelsave"; }
fs::path swordFilePath() { return storage::dataDir() / "swordsave.swordsave"; }

// A file that cannot be read or decoded counts as not holding the current record, so callers treat
// it as an older file.
bool fileHoldsNewRecord(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return false;
  std::string bytes, error;
  return storage::readFile(file, bytes, error) && holdsNewRecord(asBytes(bytes));
}

GameFile readGameFile() {
  GameFile f;
  const fs::path path = gameFilePath();
  std::error_code ec;
  if (!fs::exists(path, ec)) return f;
  std::string bytes;
  if (!storage::readFile(path, bytes, f.error)) {
    f.holds = Holds::Unreadable;
    return f;
  }
  // Kept apart from f.error, because failing to decode as the current record is normal for an
  // older file and must not be reported as its error.
  std::string newError;
  if (decodeNewSaveFile(asBytes(bytes), f.record, newError)) {
    // Repaired before the view is taken, so that the view is built from the repaired record.
    std::string repaired = newSaveManager::repairShape(f.record);
    if (!repaired.empty()) log::warning("gamesave.save: read with " + repaired);
    f.holds = Holds::NewRecord;
    f.save = saveViewOf(f.record);
    return f;
  }
  if (!decodeLegacyGameFile(asBytes(bytes), f.save, f.error)) {
    f.holds = Holds::Unreadable;
    f.save = Save{};
    log::error("gamesave.save cannot be read: " + f.error);
    return f;
  }
  f.holds = Holds::LegacySave;
  if (std::string r = repairSaveRanges(f.save); !r.empty()) log::warning("gamesave.save: " + r + "; using 0");
  return f;
}

Save saveViewOf(const newSave& r) {
  Save s;
  // The older record names its weapon instead of indexing it; an index outside the table falls
  // back to the first name of the list.
  s.nowsword = r.nowsword >= 0 && size_t(r.nowsword) < r.swords.size() ? r.swords[size_t(r.nowsword)].name : std::string(kSwordNames[0]);
  s.revivePoint = r.nowrevivePoint;
  s.nowlevel = r.nowlevel;
  s.coin = r.coin;
  s.revivesaves = r.reviveInLevel;
  s.revivesaves.resize(size_t(kSaveLevels), 0);
  // Repairs without logging: the returned text is dropped, and values out of range become 0 in the
  // view only, not in r.
  repairSaveRanges(s);
  return s;
}

// Copies over only values that are in range; for a bad level, point or weapon name the record
// keeps what it had. Negative coins become 0. Stars and weapon levels have no place in a Save, so
// they are left untouched.
void applySave(const Save& s, newSave& r) {
  r.coin = std::max(0, s.coin);
  if (s.nowlevel >= 0 && s.nowlevel < kSaveLevels) {
    r.nowlevel = s.nowlevel;
    r.levelsaves.set(s.nowlevel, 0, true);  // a level the player plays is a level reached
  }
  if (s.revivePoint >= 0 && s.revivePoint < kRevivePointsPerLevel) r.nowrevivePoint = s.revivePoint;
  for (size_t i = 0; i < r.reviveInLevel.size() && i < s.revivesaves.size(); ++i)
    if (s.revivesaves[i] >= 0 && s.revivesaves[i] < kRevivePointsPerLevel) r.reviveInLevel[i] = s.revivesaves[i];
  // Only an owned weapon of the current table may become the one in use.
  if (int i = swordIndexByName(r.swords, s.nowsword); i >= 0 && r.swords[size_t(i)].unlock) r.nowsword = i;
}

bool writeGameFile(const Save& save, newSaveManager* store) {
  if (store) {
    // The store's record in memory is changed first and the store does the writing, so the file
    // and the running game stay in step.
    applySave(save, store->nowsave);
    return store->saving();
  }
  const fs::path path = gameFilePath();
  // Read anew on each write, because what the file holds now decides between updating a current
  // record and writing an older one.
  GameFile now = readGameFile();
  switch (now.holds) {
    case Holds::NewRecord:
      applySave(save, now.record);
      return writeBytes(path, encodeNewSave(now.record));
    case Holds::Unreadable:
      // The copy has to succeed first; otherwise the unreadable file stays as it is and the write
      // is given up.
      if (!keepCopy(path)) return false;
      return writeBytes(path, encodeLegacySave(save));
    case Holds::LegacySave:
    case Holds::Nothing: return writeBytes(path, encodeLegacySave(save));
  }
  return false;
}

newSave migrate(const Save& save, const levelSave* level, const swordSave* weapons) {
  newSave r = makeNewSave();
  Save s = save;
  // Needed before the set() calls below, which do not check their indices. The caller's Save is
  // not changed, as s is a copy.
  repairSaveRanges(s);
  r.coin = s.coin;
  r.nowlevel = s.nowlevel;
  r.nowrevivePoint = s.revivePoint;
  for (size_t i = 0; i < r.reviveInLevel.size() && i < s.revivesaves.size(); ++i) r.reviveInLevel[i] = s.revivesaves[i];
  // The current level and every one before it were reached.
  for (int32_t l = 0; l <= s.nowlevel; ++l) r.levelsaves.set(l, 0, true);
  // Adds the point the player stands at. With nowlevel 2 and revivePoint 1, the loop opened [0,
  // 0], [1, 0] and [2, 0], and this opens [2, 1].
  r.levelsaves.set(s.nowlevel, s.revivePoint, true);
  if (level) {
    for (int32_t l = 0; l < kSaveLevels; ++l) {
      for (int32_t p = 0; p < kRevivePointsPerLevel; ++p)
        if (level->levelsaves.contains(l, p) && level->levelsaves.at(l, p)) r.levelsaves.set(l, p, true);
      for (int32_t k = 0; k < kStarsPerLevel; ++k)
        if (level->starsaves.contains(l, k) && level->starsaves.at(l, k)) r.starsaves.set(l, k, true);
    }
    // Counted from the merged grid rather than read from a file, so the total agrees with the
    // stars that are set; cells hold 0 or 1.
    r.star = int32_t(std::count(r.starsaves.cells.begin(), r.starsaves.cells.end(), uint8_t(1)));
  }
  if (weapons) {
    // The tables differ after their first four entries: match by name, never by index.
    for (const sword& w : weapons->swords) {
      int i = swordIndexByName(r.swords, w.name);
      if (i < 0) continue;
      sword& to = r.swords[size_t(i)];
      // Merging only ever adds: a weapon unlocked in either table stays unlocked, and the higher
      // level wins, so 7 against 1 gives 7.
      to.unlock = to.unlock || w.unlock;
      to.force = std::clamp(std::max(to.force, w.force), kMinForce, kMaxForce);
    }
  }
  // Done after the merge, so a weapon owned only according to the older weapon file can still
  // become the one in use.
  if (int i = swordIndexByName(r.swords, s.nowsword); i >= 0 && r.swords[size_t(i)].unlock) r.nowsword = i;
  return r;
}

bool readLevelFile(levelSave& out, std::string& error) { return readOlder(levelFilePath(), out, error, &decodeLevelSaveFile); }

bool readSwordFile(swordSave& out, std::string& error) {
  if (!readOlder(swordFilePath(), out, error, &decodeSwordSaveFile)) return false;
  // Repaired on the way in because the weapon manager indexes the table with nowsword unchecked. A
  // repaired record still counts as read.
  if (std::string r = repairSwordSaveRanges(out); !r.empty()) log::warning("swordsave.swordsave: " + r + "; repaired");
  return true;
}

bool writeLevelFile(const levelSave& record) { return writeOlder(levelFilePath(), encodeLevelSave(record)); }
bool writeSwordFile(const swordSave& record) { return writeOlder(swordFilePath(), encodeSwordSave(record)); }

bool keepCopy(const fs::path& file, fs::path* copy) {
  // Cleared first, so that the path is empty when there was no file or the copy failed.
  if (copy) copy->clear();
  std::error_code ec;
  // No file means nothing can be lost, so this counts as success and the caller may go on to
  // write.
  if (!fs::exists(file, ec)) return true;
  std::string bytes, error;
  const fs::path to = backupName(file);
  if (!storage::readFile(file, bytes, error) || !storage::writeFileAtomic(to, bytes.data(), bytes.size(), error)) {
    log::error("cannot keep a copy of " + file.string() + ": " + error);
    return false;
  }
  log::info("kept a copy of " + file.string() + " as " + to.string());
  if (copy) *copy = to;
  return true;
}

bool setAside(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return true;
  if (fileHoldsNewRecord(file)) {
    log::error(file.string() + " holds the current save record; it is not removed");
    return false;
  }
  const fs::path to = backupName(file);
  // A rename keeps the content untouched, and if it fails the file is still in its old place.
  fs::rename(file, to, ec);
  if (ec) {
    log::error("cannot move " + file.string() + " aside: " + ec.message());
    return false;
  }
  log::info("moved " + file.string() + " to " + to.string());
  return true;
}

}  // namespace heft::game::legacy
