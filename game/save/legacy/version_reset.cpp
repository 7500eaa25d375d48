/*
 * Brings the older save files in line with the running version at startup, and holds two small
 * start-up helpers. When the stored version differs, each file is created, kept or copied and
 * reset, and the new version is recorded only once all of that has succeeded. A file holding the
 * current record is skipped throughout. The helpers switch the game object on after a short delay
 * and warn about an unreadable game file.
 */
#include "game/save/legacy/version_reset.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/settings_store.h"
#include "game/save/legacy/file_managers.h"
#include "game/save/legacy/legacy_files.h"
#include "game/save/legacy/legacy_format.h"
#include "game/save/legacy/save_game.h"
#include "game/save/save_format.h"

namespace heft::game {
namespace fs = std::filesystem;

namespace {

bool fileExists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// Each of the three files: its path and how to write its default.
struct OlderFile {
  fs::path path;
  bool (*writeDefault)();
};

// Passing no store directs the write at the file itself.
bool writeDefaultGame() { return legacy::writeGameFile(Save{}, nullptr); }
bool writeDefaultLevel() { return legacy::writeLevelFile(makeNewLevelSave()); }
bool writeDefaultSword() { return legacy::writeSwordFile(makeNewSwordSave()); }

}  // namespace

// With version 1 stored and nowversion 2, existing files are copied and reset and missing ones
// created. With no version stored, existing files stay and only missing ones are written.
void updateSave::awake() {
  SettingsStore& prefs = SettingsStore::of(world());
  const bool stored = prefs.hasKey("version");
  // An exact comparison: a lower number counts as a change just as a higher one does.
  if (stored && prefs.getFloat("version") == nowversion) {
    outcome_ = Outcome::Untouched;
    return;
  }
  const OlderFile files[] = {{legacy::gameFilePath(), &writeDefaultGame},
                             {legacy::levelFilePath(), &writeDefaultLevel},
                             {legacy::swordFilePath(), &writeDefaultSword}};
  bool ok = true, created = false, replaced = false;
  log::info("new save");
  for (const OlderFile& f : files) {
    if (legacy::fileHoldsNewRecord(f.path)) continue;  // the current record is never replaced
    if (fileExists(f.path)) {
      if (!stored) continue;  // no version yet: what exists is the player's, keep it
      if (!legacy::keepCopy(f.path)) {
        ok = false;  // no copy, no reset of this file
        continue;
      }
      replaced = true;
    } else {
      created = true;
    }
    // writeDefault stands on the left so that it still runs after an earlier file has failed.
    ok = f.writeDefault() && ok;
  }
  if (!ok) {
    outcome_ = Outcome::Failed;
    log::error("updateSave: the older save files are not all reset; the version stays, and the next start tries again");
    return;
  }
  prefs.setFloat("version", nowversion);
  // One replaced file is enough for Reset, even if others were newly created.
  outcome_ = replaced ? Outcome::Reset : created ? Outcome::Created : Outcome::Untouched;
}

void saveManager::start() {
  log::info("saveManager: the player's save record is kept");
  startRoutine(go());
}

Routine saveManager::go() {
  co_await wait(0.2f);
  if (GameObject* g = game.get()) g->setActive(true);
  // Its own object goes last, after the game object has been switched on.
  gameObject()->setActive(false);
}

void ifversion::start() {
  if (!sg) sg = Ref<SaveGame>(gameObject()->getComponent<SaveGame>());
  if (!ssm) ssm = Ref<swordSaveManager>(gameObject()->getComponent<swordSaveManager>());
  if (!lsm) lsm = Ref<levelSaveManager>(gameObject()->getComponent<levelSaveManager>());
  // Read only to report a problem; the record itself isn't used or changed here.
  legacy::GameFile f = legacy::readGameFile();
  if (f.holds == legacy::Holds::Unreadable) log::warning("ifversion: gamesave.save cannot be read: " + f.error);
}

}  // namespace heft::game
