/*
 * Keeps the live record in memory and rewrites the whole save file from it after a change. Loading
 * takes the stored record, salvages or migrates it, or makes a fresh one; an unreadable file is
 * first moved aside if this process may write the directory. Operations that change the record
 * check their index, change nowsave and call saving(), while the frame-end variants raise
 * writePending_, which lateUpdate or onDestroy turns into one write. While another level is played
 * in place of the stored one, saving() puts the held level and revive point into the file, so
 * memory and file differ in those two fields.
 */
#include "game/save/new_save_manager.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/storage.h"
#include "engine/platform/platform.h"
#include "game/save/legacy/legacy_files.h"
#include "game/save/save_format.h"

namespace heft::game {
namespace fs = std::filesystem;

namespace {

// Callers widen to 64 bits before adding, so the sum itself cannot overflow: 2147483647 coins plus
// 1 is 2147483648 here and comes back as 2147483647 instead of wrapping to a negative count.
int32_t clampToInt32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(v);
}

// The result is false in every case, so the bool queries can return it directly; the void
// operations ignore it and return on their own.
bool refuse(const char* op, const std::string& what) {
  log::error(std::string("newSaveManager.") + op + ": " + what + " out of range; nothing changed");
  return false;
}

bool levelOk(const newSave& s, int level) { return level >= 0 && level < kSaveLevels && size_t(level) < s.reviveInLevel.size(); }
// Both bounds are needed: a default-constructed record has only 4 weapon slots, so index 4 is
// below kSwordCount and would still run past the vector.
bool swordOk(const newSave& s, int index) { return index >= 0 && index < kSwordCount && size_t(index) < s.swords.size(); }

// "[level, index]" for messages (built with += : gcc 12 misreads "literal" + string as overlapping).
std::string cell(int a, int b) {
  std::string s = "[";
  s += std::to_string(a);
  s += ", ";
  s += std::to_string(b);
  s += "]";
  return s;
}

// Moves an unreadable save file aside so that writing a new record does not destroy it.
void keepAside(const fs::path& file, const std::string& why) {
  if (!storage::mayWriteDataDir()) {  // another game's file: left where it is
    log::warning("save file " + file.string() + " cannot be read (" + why + "); starting a new record that is not saved");
    return;
  }
  fs::path aside = file;
  aside += ".unreadable-" + storage::utcStamp();
  std::error_code ec;
  // If the stamped name is taken, a counter starting at -2 is appended until a name is free, so an
  // earlier kept file is not replaced. An error from exists reads as false and ends the search.
  for (int n = 2; fs::exists(aside, ec); ++n) {
    aside = file;
    aside += ".unreadable-" + storage::utcStamp() + "-" + std::to_string(n);
  }
  fs::rename(file, aside, ec);
  if (ec) log::error("save file " + file.string() + " cannot be read (" + why + ") and cannot be kept aside: " + ec.message());
  else log::warning("save file " + file.string() + " cannot be read (" + why + "); kept as " + aside.string() + ", starting a new record");
}

// A write cut short by a crash leaves its temporary file behind (the save file itself is intact);
// clear those away when the store starts.
void removeStaleTemporaries(const fs::path& file) {
  std::error_code ec;
  const std::string prefix = file.filename().string() + ".tmp-";
  for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    // A match at position 0 is a starts-with test: gamesave.save.tmp-1 is removed, while the .bak-
    // and .unreadable- copies beside it stay.
    if (p.filename().string().rfind(prefix, 0) != 0) continue;
    // Removal has its own error code because ec also controls the loop; one file that cannot be
    // deleted must not end the scan.
    std::error_code rm;
    fs::remove(p, rm);
    if (!rm) log::info("removed " + p.string() + ", left by an interrupted write");
  }
}

}  // namespace

fs::path newSaveManager::savePath() { return storage::dataDir() / "gamesave.save"; }

void newSaveManager::awake() { loadsave(); }

void newSaveManager::lateUpdate() {
  if (writePending_) saving();
}

void newSaveManager::onDestroy() {
  if (writePending_) saving();
}

void newSaveManager::migrateOlderSave(const Save& older) {
  const fs::path path = savePath();
  // The older game file is kept as it is; the record takes its progress and that of the older
  // level and weapon files beside it (when they can be read).
  fs::path copy;
  // The copy has to exist before saving() at the end of this method writes the new record to the
  // same path. Without a copy the file is moved aside instead and the game starts from a fresh
  // record.
  if (!legacy::keepCopy(path, &copy)) {
    keepAside(path, "it holds the older Save record and no copy could be made");
    creatNewSave();
    return;
  }
  levelSave levels;
  swordSave weapons;
  std::string error;
  const bool haveLevels = legacy::readLevelFile(levels, error);
  const bool haveWeapons = legacy::readSwordFile(weapons, error);
  // A file that could not be read is passed as null, so a partly filled level or weapon record
  // never reaches the migration.
  nowsave = legacy::migrate(older, haveLevels ? &levels : nullptr, haveWeapons ? &weapons : nullptr);
  log::warning("save file " + path.string() + " held the older Save record (kept as " + copy.string() + "); its progress is carried over");
  saving();
}

// Each path out of here leaves a complete record in nowsave, even when nothing can be written; in
// that case the record lives in memory only.
void newSaveManager::loadsave() {
  fs::path path = savePath();
  // Another game on the same directory may be writing its temporary file right now.
  if (storage::mayWriteDataDir()) removeStaleTemporaries(path);
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    creatNewSave();
    return;
  }
  std::string bytes, error;
  SaveFileContent content;
  if (!storage::readFile(path, bytes, error, storage::kMaxSaveBytes)) {
    keepAside(path, error);
    creatNewSave();
    return;
  }
  // The span only borrows the buffer, so bytes has to stay alive and unchanged until decoding is
  // done.
  std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (!decodeSaveFile(data, content, error)) {
    keepAside(path, error);
    creatNewSave();
    return;
  }
  if (content.kind != SaveFileContent::Kind::NewSave) {
    migrateOlderSave(content.legacy);
    return;
  }
  if (!content.salvaged.empty()) {
    // What could be read is kept; the original stays aside for a look, and the record is written anew.
    std::string list;
    for (const std::string& p : content.salvaged) list += (list.empty() ? "" : "; ") + p;
    log::warning("save file " + path.string() + ": " + std::to_string(content.salvaged.size()) +
                 " member(s) could not be read and take their new-record values (" + list + "); the rest is kept");
    // Must come before saving(), which writes to the same path and would replace the only copy of
    // the members that could not be read.
    keepAside(path, "members could not be read");
    nowsave = std::move(content.record);
    repairShape(nowsave);
    saving();
    return;
  }
  nowsave = std::move(content.record);
  // The file is rewritten only if something was repaired, so loading a well-formed record causes
  // no write.
  std::string repaired = repairShape(nowsave);
  if (!repaired.empty()) {
    log::warning("save file " + path.string() + ": repaired " + repaired);
    saving();
  }
}

bool newSaveManager::saving() {
  // Cleared even if the write then fails, so lateUpdate does not retry on every frame; the changes
  // stay in nowsave and go out with the next call.
  writePending_ = false;  // this write carries every change made so far
  // The false returned from this branch also reaches subCoin, so purchases are refused in a game
  // that does not own the directory.
  if (!storage::mayWriteDataDir()) {
    // Another running game owns the save: writing here would undo its progress (last writer wins).
    if (!toldInUse_) {
      log::warning("newSaveManager: " + storage::dataDir().string() +
                   " is in use by another running game; this one does not save");
      tell(kNotSavingInUseToast);
    }
    toldInUse_ = true;
    return false;
  }
  // Counted before the attempt, so failed writes are included, but calls turned away above are
  // not.
  ++fileWrites_;
  std::vector<uint8_t> bytes;
  if (held_) {
    // Only the two level fields are swapped, and only in a copy; coins, stars and weapons gained
    // meanwhile are stored. With level 9, point 2 held and level 3 being played, the file says 9
    // and 2 while nowsave says 3.
    newSave stored = nowsave;
    stored.nowlevel = heldLevel_;
    stored.nowrevivePoint = heldRevive_;
    bytes = encodeNewSave(stored);
  } else {
    bytes = encodeNewSave(nowsave);
  }
  std::string error;
  if (!storage::writeFileAtomic(savePath(), bytes.data(), bytes.size(), error)) {
    // Said once per cause (a full disk would otherwise fill the log on every change), and the
    // player is told once that progress is not being kept.
    if (error != lastWriteError_) log::error("newSaveManager: cannot write the save file: " + error);
    // Has to run before lastWriteError_ is assigned: empty means the previous write succeeded. A
    // second, different error is therefore logged but shows no second toast.
    if (lastWriteError_.empty()) tell(kNotSavingToast);
    lastWriteError_ = error;
    return false;
  }
  if (!lastWriteError_.empty()) {
    log::info("newSaveManager: the save file is written again");
    tell(kSavedAgainToast);
    lastWriteError_.clear();
  }
  return true;
}

void newSaveManager::tell(const char* text) {
  Platform::of(world()).toast(text);
}

void newSaveManager::creatNewSave() {
  nowsave = makeNewSave();
  saving();
}

std::vector<sword> newSaveManager::creatNewSwordData() const { return newSwordTable(); }

// The file does not stay away for long: the next saving(), including one already waiting for the
// end of the frame, creates it again from nowsave.
void newSaveManager::deleSaving() {
  std::error_code ec;
  fs::remove(savePath(), ec);
  if (ec) log::error("newSaveManager: cannot delete the save file: " + ec.message());
}

void newSaveManager::addCoin(int add) {
  nowsave.coin = clampToInt32(int64_t(nowsave.coin) + add);
  saving();
}

void newSaveManager::addCoinAtFrameEnd(int add) {
  nowsave.coin = clampToInt32(int64_t(nowsave.coin) + add);
  writeAtFrameEnd();
}

void newSaveManager::writeAtFrameEnd() {
  if (world().inFrame()) writePending_ = true;
  else saving();
}

bool newSaveManager::subCoin(int sub) {
  // With 10 coins, a price of 10 leaves 0 and is accepted, while 12 gives -2 and is refused before
  // anything changes.
  int64_t left = int64_t(nowsave.coin) - sub;
  if (left < 0) return false;
  const int before = nowsave.coin;
  // After the check above, the clamp matters only for a negative sub, which adds coins and could
  // pass the upper limit.
  nowsave.coin = clampToInt32(left);
  if (saving()) return true;
  // A purchase that cannot be stored is refused: paying in memory only would hand out the goods
  // while the file keeps the coins, so the next start would pay for them again.
  nowsave.coin = before;
  log::error("newSaveManager: the purchase of " + std::to_string(sub) + " coins is refused: the save file cannot be written");
  return false;
}

void newSaveManager::changeSword(int index) {
  if (!swordOk(nowsave, index)) {
    refuse("changeSword", "weapon " + std::to_string(index));
    return;
  }
  nowsave.nowsword = index;
  saving();
}

// nowrevivePoint keeps its value here; the 0 reaches it when this level is next selected through
// one of the level operations.
void newSaveManager::firstrevive() {
  if (!levelOk(nowsave, nowsave.nowlevel)) {
    refuse("firstrevive", "current level " + std::to_string(nowsave.nowlevel));
    return;
  }
  nowsave.reviveInLevel[size_t(nowsave.nowlevel)] = 0;
  saving();
}

void newSaveManager::addLevel(int level) {
  // The step is relative and does not wrap: from level 11, a step of 1 gives 12 and is refused.
  // The 64-bit sum keeps a huge step from overflowing before the check.
  int64_t to = int64_t(nowsave.nowlevel) + level;
  if (to < 0 || to >= kSaveLevels || !levelOk(nowsave, int(to))) {
    refuse("addLevel", "level " + std::to_string(to));
    return;
  }
  // Released only after the range check, so a refused call leaves the stored level protected.
  held_ = false;
  nowsave.nowlevel = int32_t(to);
  nowsave.nowrevivePoint = nowsave.reviveInLevel[size_t(to)];
  saving();
}

void newSaveManager::changeLevel(int level) {
  if (!levelOk(nowsave, level)) {
    refuse("changeLevel", "level " + std::to_string(level));
    return;
  }
  held_ = false;
  nowsave.nowlevel = level;
  nowsave.nowrevivePoint = nowsave.reviveInLevel[size_t(level)];
  saving();
}

void newSaveManager::playInsteadOfCurrent(int level) {
  if (!levelOk(nowsave, level)) {
    refuse("playInsteadOfCurrent", "level " + std::to_string(level));
    return;
  }
  // Only the first call records the stored level. With 9 stored, playing 3 and then 2 must still
  // hold 9; recording again would put 3 into the file at the next write.
  if (!held_) {
    heldLevel_ = nowsave.nowlevel;
    heldRevive_ = nowsave.nowrevivePoint;
    held_ = true;
  }
  nowsave.nowlevel = level;
  nowsave.nowrevivePoint = nowsave.reviveInLevel[size_t(level)];
}

// Only the current point changes; reviveInLevel and levelsaves are separate. While a level is held
// back, the write still stores heldRevive_, so the new point stays in memory.
void newSaveManager::changeRevive(int revive) {
  if (revive < 0 || revive >= kRevivePointsPerLevel) {
    refuse("changeRevive", "revive point " + std::to_string(revive));
    return;
  }
  nowsave.nowrevivePoint = revive;
  saving();
}

bool newSaveManager::getRevivePoint(int level, int revivep) const {
  if (!nowsave.levelsaves.contains(level, revivep))
    return refuse("getRevivePoint", cell(level, revivep));
  return nowsave.levelsaves.at(level, revivep);
}

void newSaveManager::changelevelSave(int level, int revive) {
  if (!nowsave.levelsaves.contains(level, revive)) {
    refuse("changelevelSave", cell(level, revive));
    return;
  }
  nowsave.levelsaves.set(level, revive, true);
  saving();
}

bool newSaveManager::ifstar(int level, int index) const {
  if (!nowsave.starsaves.contains(level, index))
    return refuse("ifstar", cell(level, index));
  return nowsave.starsaves.at(level, index);
}

void newSaveManager::getstar(int level, int index) {
  if (!nowsave.starsaves.contains(level, index)) {
    refuse("getstar", cell(level, index));
    return;
  }
  nowsave.starsaves.set(level, index, true);
  saving();
}

int newSaveManager::getstaraccount() {
  const int count = countStars();
  saving();
  return count;
}

int newSaveManager::countStars() {
  int count = 0;
  // Cells are bytes and any non-zero one counts as a single star, so cells 1, 0, 1 add 2.
  for (uint8_t c : nowsave.starsaves.cells) count += c != 0;
  nowsave.star = count;
  return count;
}

void newSaveManager::getstarAtFrameEnd(int level, int index) {
  if (!nowsave.starsaves.contains(level, index)) {
    refuse("getstar", cell(level, index));
    return;
  }
  nowsave.starsaves.set(level, index, true);
  // Must follow the set so that star includes the new one. getstar, by contrast, leaves star alone
  // until the next count.
  countStars();
  writeAtFrameEnd();
}

void newSaveManager::addSwordForce(int index) {
  if (!swordOk(nowsave, index)) {
    refuse("addSwordForce", "weapon " + std::to_string(index));
    return;
  }
  sword& w = nowsave.swords[size_t(index)];
  w.force = clampToInt32(int64_t(w.force) + 1);
  saving();
}

void newSaveManager::addNowSwordForce(int i) {
  if (!swordOk(nowsave, nowsave.nowsword)) {
    refuse("addNowSwordForce", "current weapon " + std::to_string(nowsave.nowsword));
    return;
  }
  sword& w = nowsave.swords[size_t(nowsave.nowsword)];
  w.force = clampToInt32(int64_t(w.force) + i);
  saving();
}

int newSaveManager::getNowForce() const {
  if (!swordOk(nowsave, nowsave.nowsword)) {
    refuse("getNowForce", "current weapon " + std::to_string(nowsave.nowsword));
    // 1 is also the force that each weapon has in a new table.
    return 1;
  }
  return nowsave.swords[size_t(nowsave.nowsword)].force;
}

void newSaveManager::unlockSword(int index) {
  if (!swordOk(nowsave, index)) {
    refuse("unlockSword", "weapon " + std::to_string(index));
    return;
  }
  nowsave.swords[size_t(index)].unlock = true;
  saving();
}

bool newSaveManager::getIfUnlock(int index) const {
  if (!swordOk(nowsave, index)) return refuse("getIfUnlock", "weapon " + std::to_string(index));
  return nowsave.swords[size_t(index)].unlock;
}

void newSaveManager::unlockLevel() {
  for (int32_t i = 0; i < kSaveLevels && i < nowsave.levelsaves.rows; ++i) nowsave.levelsaves.set(i, 0, true);
  saving();
}

// The fresh record supplies both the wanted sizes and the values for whatever is absent. Surplus
// entries are dropped, and the text returned tells loadsave whether the file needs rewriting.
std::string newSaveManager::repairShape(newSave& s) {
  const newSave fresh = makeNewSave();
  std::string what;
  auto note = [&what](const std::string& part) { what += (what.empty() ? "" : ", ") + part; };

  if (s.reviveInLevel.size() != fresh.reviveInLevel.size()) {
    note("reviveInLevel had " + std::to_string(s.reviveInLevel.size()) + " entries");
    std::vector<int32_t> v = fresh.reviveInLevel;
    for (size_t i = 0; i < v.size() && i < s.reviveInLevel.size(); ++i) v[i] = s.reviveInLevel[i];
    s.reviveInLevel = std::move(v);
  }
  if (s.swords.size() != fresh.swords.size()) {
    note("swords had " + std::to_string(s.swords.size()) + " entries");
    // A record with 4 weapons keeps those as entries 0 to 3 and takes 4 to 14 from the new table,
    // which includes the owned weapon 4.
    std::vector<sword> v = fresh.swords;
    for (size_t i = 0; i < v.size() && i < s.swords.size(); ++i) v[i] = s.swords[i];
    s.swords = std::move(v);
  }
  auto grid = [&note](BoolGrid& g, const BoolGrid& want, const char* name) {
    if (g.rows == want.rows && g.cols == want.cols && g.cells.size() == want.cells.size()) return;
    note(std::string(name) + " was " + std::to_string(g.rows) + " x " + std::to_string(g.cols));
    // Only the overlapping part is copied: a 10 x 5 levelsaves keeps its 50 cells, and rows 10 and
    // 11 come from the new record, closed.
    BoolGrid v = want;
    for (int32_t r = 0; r < v.rows && r < g.rows; ++r)
      for (int32_t c = 0; c < v.cols && c < g.cols; ++c) v.set(r, c, g.at(r, c));
    g = std::move(v);
  };
  grid(s.levelsaves, fresh.levelsaves, "levelsaves");
  grid(s.starsaves, fresh.starsaves, "starsaves");
  // Other components index the tables with these directly; out of range they would read past them.
  auto index = [&note](int32_t& v, int32_t end, int32_t fallback, const char* name) {
    if (v >= 0 && v < end) return;
    note(std::string(name) + " was " + std::to_string(v));
    v = fallback;
  };
  // The tables already have their full sizes at this point, so an index within these constants is
  // valid for them too. The end is exclusive: nowsword 14 stays, 15 becomes 4.
  index(s.nowsword, kSwordCount, fresh.nowsword, "nowsword");
  index(s.nowlevel, kSaveLevels, fresh.nowlevel, "nowlevel");
  index(s.nowrevivePoint, kRevivePointsPerLevel, fresh.nowrevivePoint, "nowrevivePoint");
  return what;
}

}  // namespace heft::game
