// The save store: loading, every operation and its write, the index checks, the repair of stored
// records of another shape, unreadable files kept aside, and writes that are cut short.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "engine/assets/reflect.h"
#include "engine/io/nrbf_writer.h"
#include "engine/io/storage.h"
#include "engine/platform/platform.h"
#include "game/save/new_save_manager.h"
#include "game/save/register_save.h"
#include "game/save/save_format.h"
#include "tests/fixtures/nrbf_oracle/oracle_client.h"
#include "tests/game/save/save_test_support.h"
#include "tests/support/harness.h"

namespace heft::testing {
namespace {

namespace fs = std::filesystem;
using game::newSave;
using game::newSaveManager;

// Runs the store against a real file in a temporary data directory. A test usually writes the
// file, makes a store, which loads at once, and then compares three things: the record in memory,
// the record decoded from disk and the other files left in the directory. Making a second store in
// the same test stands for the next start of the game.
class SaveStore : public ::testing::Test {
 protected:
  // A store on a fresh "GameManager"; it loads when it is created.
  newSaveManager& makeStore() {
    GameObject* g = tw->createObject("GameManager");
    return *g->addComponent<newSaveManager>();
  }
  fs::path savePath() const { return dir.file("gamesave.save"); }
  bool fileExists() const { return fs::exists(savePath()); }
  // The record in the file (fails the test if it cannot be read).
  newSave fileRecord() const {
    newSave out;
    std::string error;
    // Does not stop the test, since a function with a result cannot use ASSERT; callers that rely
    // on the file existing assert that first.
    EXPECT_TRUE(game::decodeNewSaveFile(fileBytes(savePath().string()), out, error)) << error;
    return out;
  }
  void writeFile(const std::vector<uint8_t>& bytes) const { writeBytes(savePath().string(), bytes); }
  // Set-aside files, copies and temporary files carry a suffix after the known name, so only the
  // start is compared.
  std::vector<fs::path> filesStartingWith(const std::string& prefix) const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
  }

  // Must stay ahead of the world: the store writes as soon as it is created, and members are built
  // in this order and destroyed in reverse.
  TempDataDir dir;
  TestWorld tw;
};

TEST_F(SaveStore, FirstStartWritesANewRecordAtOnce) {
  ASSERT_FALSE(fileExists());
  newSaveManager& store = makeStore();
  ASSERT_TRUE(fileExists());
  newSave file = fileRecord();
  // Memory and disk agree although no operation has run yet, so the first write belongs to the
  // load itself.
  EXPECT_EQ(file, store.nowsave);
  EXPECT_EQ(file.coin, 0);
  EXPECT_EQ(file.nowsword, 4);
  EXPECT_EQ(file.swords[4].name, "salami");
  EXPECT_EQ(file.nowlevel, 0);
  EXPECT_EQ(file.nowrevivePoint, 0);
  EXPECT_EQ(file.star, 0);
  for (int l = 0; l < 12; ++l)
    for (int p = 0; p < 5; ++p) EXPECT_EQ(file.levelsaves.at(l, p), l == 0 && p == 0) << l << "," << p;
  for (uint8_t c : file.starsaves.cells) EXPECT_EQ(c, 0);
  ASSERT_EQ(file.swords.size(), 15u);
  for (size_t i = 0; i < 15; ++i) {
    // Weapon 4 is the one in hand at the start, so it has to be unlocked along with weapon 0.
    EXPECT_EQ(file.swords[i].unlock, i == 0 || i == 4) << i;
    EXPECT_EQ(file.swords[i].force, 1) << i;
    EXPECT_EQ(file.swords[i].hp, 1) << i;
  }
}

TEST_F(SaveStore, AStoredRecordIsAdoptedAsItIs) {
  writeFile(game::encodeNewSave(variedRecord()));
  EXPECT_EQ(makeStore().nowsave, variedRecord());
  // A good file must not be treated as damaged, so no set-aside copy may appear.
  EXPECT_TRUE(filesStartingWith("gamesave.save.unreadable-").empty());
}

TEST_F(SaveStore, SubCoinExactlyEnoughAndOneShort) {
  newSaveManager& store = makeStore();
  store.addCoin(50);
  EXPECT_TRUE(store.subCoin(50));
  EXPECT_EQ(store.nowsave.coin, 0);
  EXPECT_EQ(fileRecord().coin, 0);

  store.addCoin(49);
  std::vector<uint8_t> before = fileBytes(savePath().string());
  // With the file gone, any write would bring it back. That makes "nothing written" something the
  // test can see.
  fs::remove(savePath());
  EXPECT_FALSE(store.subCoin(50));
  EXPECT_EQ(store.nowsave.coin, 49);
  EXPECT_FALSE(fileExists());  // nothing written
  // Puts the bytes from before the refused purchase back, to confirm that the earlier 49 coins had
  // been written.
  writeBytes(savePath().string(), before);
  EXPECT_EQ(fileRecord().coin, 49);
}

TEST_F(SaveStore, CoinArithmeticStaysInTheInt32Range) {
  newSaveManager& store = makeStore();
  store.addCoin(2147483647);
  store.addCoin(10);
  // 2147483647 + 10 would overflow a 32-bit sum; the amount stops at the top instead of turning
  // negative.
  EXPECT_EQ(store.nowsave.coin, 2147483647);
  EXPECT_TRUE(store.subCoin(-5));  // a negative price adds, held at the top
  EXPECT_EQ(store.nowsave.coin, 2147483647);
  // Changes memory only, so the next call starts from an empty purse.
  store.nowsave.coin = 0;
  EXPECT_FALSE(store.subCoin(2147483647));
  // The lowest int is written as a difference because 2147483648 without its sign does not fit an
  // int. Added to 0 it is reached exactly, and one less must stay there.
  store.addCoin(-2147483647 - 1);
  EXPECT_EQ(store.nowsave.coin, -2147483647 - 1);
  store.addCoin(-1);
  EXPECT_EQ(store.nowsave.coin, -2147483647 - 1);
  EXPECT_EQ(fileRecord().coin, -2147483647 - 1);
}

TEST_F(SaveStore, ReturningToALevelResumesAtThePointLastReachedThere) {
  newSaveManager& store = makeStore();
  store.changeLevel(3);
  // The revive point writes the level's entry itself, then asks for the write.
  store.nowsave.reviveInLevel[size_t(store.nowsave.nowlevel)] = 2;
  store.changeRevive(2);
  store.changeLevel(5);
  // Level 5 has no entry of its own yet, so it starts at point 0, and the 2 of level 3 must not
  // leak into it.
  EXPECT_EQ(store.nowsave.nowrevivePoint, 0);
  store.changeLevel(3);
  // The 2 comes back from the entry for level 3, not from the current point, which level 5 had set
  // to 0.
  EXPECT_EQ(store.nowsave.nowrevivePoint, 2);
  newSave file = fileRecord();
  EXPECT_EQ(file.nowlevel, 3);
  EXPECT_EQ(file.nowrevivePoint, 2);
  EXPECT_EQ(file.reviveInLevel[3], 2);
}

// An older Save in the file is the player's progress: it is carried over, and the file kept.
TEST_F(SaveStore, TheLegacyRecordIsCarriedOverAndKept) {
  std::vector<uint8_t> legacy = game::encodeLegacySave(legacyRecord());
  writeFile(legacy);
  newSaveManager& store = makeStore();
  EXPECT_EQ(store.nowsave.coin, 321);
  EXPECT_EQ(store.nowsave.nowlevel, 5);
  EXPECT_EQ(store.nowsave.nowrevivePoint, 2);
  // The older record names its weapon by text, the current one by index, so a name without a match
  // has no index to become.
  EXPECT_EQ(store.nowsave.nowsword, 4) << "\"roadcap\" is no weapon of the current table: the default stays";
  EXPECT_EQ(fileRecord(), store.nowsave);
  auto kept = filesStartingWith("gamesave.save.bak-");
  ASSERT_EQ(kept.size(), 1u);
  // The copy has to be the older bytes themselves, not a record encoded again.
  EXPECT_EQ(fileBytes(kept[0].string()), legacy);
  // An older record is valid input, so it is kept as a copy and not filed among the damaged ones.
  EXPECT_TRUE(filesStartingWith("gamesave.save.unreadable-").empty());
  EXPECT_TRUE(tw.log().contains(LogLevel::Warning, "Save record"));
}

TEST_F(SaveStore, DeleteThenWriteStoresTheProgressAgain) {
  newSaveManager& store = makeStore();
  store.addCoin(5);
  store.deleSaving();
  EXPECT_FALSE(fileExists());
  // Deleting removes the file only. Because the record stays in memory, the next change writes all
  // of it back: 5 + 1 = 6.
  EXPECT_EQ(store.nowsave.coin, 5);
  store.addCoin(1);
  ASSERT_TRUE(fileExists());
  EXPECT_EQ(fileRecord().coin, 6);
}

TEST_F(SaveStore, StarCountIsRecountedAndWrittenEveryTime) {
  newSaveManager& store = makeStore();
  store.getstar(0, 0);
  store.getstar(0, 2);
  store.getstar(3, 1);
  EXPECT_TRUE(store.ifstar(3, 1));
  EXPECT_FALSE(store.ifstar(3, 0));
  // Three cells were set, and the count comes from the grid, not from adding up calls.
  EXPECT_EQ(store.getstaraccount(), 3);
  EXPECT_EQ(fileRecord().star, 3);
  // Removing the file first shows that the write happens even when the recount finds the same
  // number.
  store.deleSaving();
  EXPECT_EQ(store.getstaraccount(), 3);  // unchanged, still written
  EXPECT_TRUE(fileExists());
}

// Truncated files of every kind (cut in the header, in the metadata, in the grids, before the end).
TEST_F(SaveStore, ATruncatedFileStartsANewRecordAndKeepsTheOldOne) {
  std::vector<uint8_t> full = game::encodeNewSave(variedRecord());
  // 0 is an empty file and full.size() - 1 lacks a single byte, the two ends of what a cut can
  // leave.
  for (size_t cut : {size_t(0), size_t(10), full.size() / 2, full.size() - 1}) {
    // Every cut gets its own directory and world, so the one set-aside file counted below belongs
    // to this cut alone.
    TempDataDir fresh;
    std::vector<uint8_t> torn(full.begin(), full.begin() + long(cut));
    writeBytes(fresh.file("gamesave.save").string(), torn);
    TestWorld world;
    newSaveManager& store = *world->createObject("GameManager")->addComponent<newSaveManager>();
    EXPECT_EQ(store.nowsave, game::makeNewSave()) << cut;
    store.addCoin(1);  // and the game goes on
    newSave out;
    std::string error;
    ASSERT_TRUE(game::decodeNewSaveFile(fileBytes(fresh.file("gamesave.save").string()), out, error)) << error;
    EXPECT_EQ(out.coin, 1);
    int kept = 0;
    for (const auto& e : fs::directory_iterator(fresh.path()))
      if (e.path().filename().string().rfind("gamesave.save.unreadable-", 0) == 0) {
        ++kept;
        // What was set aside must be the damaged bytes unchanged, including the empty file of the
        // first cut.
        EXPECT_EQ(fileBytes(e.path().string()), torn);
      }
    EXPECT_EQ(kept, 1) << cut;
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "cannot be read")) << cut;
  }
  // Each fresh directory took over as the data directory, so the fixture's own is put back at the
  // end.
  storage::setDataDir(dir.path());
}

// Two unreadable files in a row (within the same second) are both kept.
TEST_F(SaveStore, KeptFilesDoNotReplaceEachOther) {
  const std::vector<uint8_t> first = {1, 2, 3}, second = {4, 5};
  writeFile(first);
  makeStore();
  // Overwrites the new record the first store has just written, so the second store meets damage
  // of its own.
  writeFile(second);
  makeStore();
  auto aside = filesStartingWith("gamesave.save.unreadable-");
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::vector<uint8_t>> kept = {fileBytes(aside[0].string()), fileBytes(aside[1].string())};
  // Directory iteration has no fixed order, so either order is accepted as long as both contents
  // are there.
  EXPECT_TRUE((kept[0] == first && kept[1] == second) || (kept[0] == second && kept[1] == first));
}

// One row of the table below. prepare may be null; check is applied twice, once to the record in
// memory and once to the one decoded from the file.
struct Operation {
  const char* name;
  std::function<void(newSaveManager&)> prepare;  // changes in memory only
  std::function<void(newSaveManager&)> run;
  std::function<void(const newSave&)> check;
};

TEST_F(SaveStore, EveryChangingOperationWritesTheWholeRecord) {
  // Several rows first place a value that the operation has to pick up. For addLevel the level
  // starts at 1 and entry 3 holds 4, so adding 2 must give level 3 and point 4; for getstaraccount
  // a wrong count of 9 must become 1.
  const Operation ops[] = {
      {"addCoin", nullptr, [](auto& s) { s.addCoin(100); }, [](const newSave& r) { EXPECT_EQ(r.coin, 100); }},
      {"subCoin", [](auto& s) { s.nowsave.coin = 100; }, [](auto& s) { EXPECT_TRUE(s.subCoin(30)); },
       [](const newSave& r) { EXPECT_EQ(r.coin, 70); }},
      {"changeSword", nullptr, [](auto& s) { s.changeSword(2); }, [](const newSave& r) { EXPECT_EQ(r.nowsword, 2); }},
      {"firstrevive", [](auto& s) { s.nowsave.nowlevel = 6, s.nowsave.reviveInLevel[6] = 3; },
       [](auto& s) { s.firstrevive(); }, [](const newSave& r) { EXPECT_EQ(r.reviveInLevel[6], 0); }},
      {"addLevel", [](auto& s) { s.nowsave.nowlevel = 1, s.nowsave.reviveInLevel[3] = 4; }, [](auto& s) { s.addLevel(2); },
       [](const newSave& r) { EXPECT_EQ(r.nowlevel, 3); EXPECT_EQ(r.nowrevivePoint, 4); }},
      {"changeLevel", [](auto& s) { s.nowsave.reviveInLevel[11] = 1; }, [](auto& s) { s.changeLevel(11); },
       [](const newSave& r) { EXPECT_EQ(r.nowlevel, 11); EXPECT_EQ(r.nowrevivePoint, 1); }},
      {"changeRevive", nullptr, [](auto& s) { s.changeRevive(4); }, [](const newSave& r) { EXPECT_EQ(r.nowrevivePoint, 4); }},
      {"changelevelSave", nullptr, [](auto& s) { s.changelevelSave(11, 4); },
       [](const newSave& r) { EXPECT_TRUE(r.levelsaves.at(11, 4)); }},
      {"getstar", nullptr, [](auto& s) { s.getstar(11, 2); }, [](const newSave& r) { EXPECT_TRUE(r.starsaves.at(11, 2)); }},
      {"getstaraccount", [](auto& s) { s.nowsave.starsaves.set(2, 2, true), s.nowsave.star = 9; },
       [](auto& s) { EXPECT_EQ(s.getstaraccount(), 1); }, [](const newSave& r) { EXPECT_EQ(r.star, 1); }},
      {"addSwordForce", nullptr, [](auto& s) { s.addSwordForce(14); }, [](const newSave& r) { EXPECT_EQ(r.swords[14].force, 2); }},
      {"addNowSwordForce", nullptr, [](auto& s) { s.addNowSwordForce(5); },
       [](const newSave& r) { EXPECT_EQ(r.swords[4].force, 6); }},
      {"unlockSword", nullptr, [](auto& s) { s.unlockSword(9); }, [](const newSave& r) { EXPECT_TRUE(r.swords[9].unlock); }},
      {"unlockLevel", nullptr, [](auto& s) { s.unlockLevel(); },
       [](const newSave& r) {
         for (int l = 0; l < 12; ++l) EXPECT_TRUE(r.levelsaves.at(l, 0)) << l;
         // Unlocking levels opens only the first point of each, so the second point of level 1
         // stays closed.
         EXPECT_FALSE(r.levelsaves.at(1, 1));
       }},
      {"creatNewSave", [](auto& s) { s.nowsave.coin = 77; }, [](auto& s) { s.creatNewSave(); },
       [](const newSave& r) { EXPECT_EQ(r, game::makeNewSave()); }},
      {"saving", [](auto& s) { s.nowsave.coin = 12; }, [](auto& s) { EXPECT_TRUE(s.saving()); },
       [](const newSave& r) { EXPECT_EQ(r.coin, 12); }},
  };
  newSaveManager& store = makeStore();
  for (const Operation& op : ops) {
    SCOPED_TRACE(op.name);
    // All rows share one store, so it is reset first and no row can lean on the changes of the one
    // before.
    store.nowsave = game::makeNewSave();
    if (op.prepare) op.prepare(store);
    // Removes the file after prepare, so the file found after run can only have been written by
    // the operation itself.
    store.deleSaving();
    op.run(store);
    op.check(store.nowsave);
    ASSERT_TRUE(fileExists());
    newSave file = fileRecord();
    // Comparing whole records also covers what prepare set in memory, so an operation that wrote
    // only its own field would fail.
    EXPECT_EQ(file, store.nowsave);
    op.check(file);
  }
}

TEST_F(SaveStore, QueriesWriteNothing) {
  newSaveManager& store = makeStore();
  store.getstar(2, 1);
  store.changelevelSave(2, 3);
  store.addNowSwordForce(6);
  // The three changes above have written the file; without it, a query that writes would give
  // itself away at the end.
  store.deleSaving();
  EXPECT_TRUE(store.getRevivePoint(0, 0));
  EXPECT_TRUE(store.getRevivePoint(2, 3));
  EXPECT_FALSE(store.getRevivePoint(2, 4));
  EXPECT_TRUE(store.ifstar(2, 1));
  EXPECT_FALSE(store.ifstar(1, 2));
  // A weapon starts at level 1, and adding 6 makes 7.
  EXPECT_EQ(store.getNowForce(), 7);
  EXPECT_TRUE(store.getIfUnlock(0));
  EXPECT_FALSE(store.getIfUnlock(14));
  EXPECT_EQ(store.creatNewSwordData(), game::newSwordTable());
  EXPECT_FALSE(fileExists());
}

TEST_F(SaveStore, IndicesOutOfRangeAreRefused) {
  // prepare puts a bad index into the record itself, for operations that take no index but use the
  // stored one.
  struct Bad {
    const char* name;
    std::function<void(newSaveManager&)> prepare;
    std::function<void(newSaveManager&)> run;
  };
  // Most rows stand just outside a limit: 15 weapons, 12 levels, 5 points, 3 stars, and -1 below
  // them. The row at 2147483647 checks that adding to the level does not wrap into a valid index.
  const Bad cases[] = {
      {"changeSword(-1)", nullptr, [](auto& s) { s.changeSword(-1); }},
      {"changeSword(15)", nullptr, [](auto& s) { s.changeSword(15); }},
      {"addLevel(12)", nullptr, [](auto& s) { s.addLevel(12); }},
      {"addLevel(-1)", nullptr, [](auto& s) { s.addLevel(-1); }},
      {"addLevel past int range", [](auto& s) { s.nowsave.nowlevel = 2147483647; }, [](auto& s) { s.addLevel(1); }},
      {"changeLevel(12)", nullptr, [](auto& s) { s.changeLevel(12); }},
      {"changeLevel(-1)", nullptr, [](auto& s) { s.changeLevel(-1); }},
      {"changeRevive(5)", nullptr, [](auto& s) { s.changeRevive(5); }},
      {"changeRevive(-1)", nullptr, [](auto& s) { s.changeRevive(-1); }},
      {"changelevelSave(12, 0)", nullptr, [](auto& s) { s.changelevelSave(12, 0); }},
      {"changelevelSave(0, 5)", nullptr, [](auto& s) { s.changelevelSave(0, 5); }},
      {"getstar(0, 3)", nullptr, [](auto& s) { s.getstar(0, 3); }},
      {"getstar(-1, 0)", nullptr, [](auto& s) { s.getstar(-1, 0); }},
      {"addSwordForce(15)", nullptr, [](auto& s) { s.addSwordForce(15); }},
      {"unlockSword(99)", nullptr, [](auto& s) { s.unlockSword(99); }},
      {"firstrevive at level 40", [](auto& s) { s.nowsave.nowlevel = 40; }, [](auto& s) { s.firstrevive(); }},
      {"addNowSwordForce with weapon 20", [](auto& s) { s.nowsave.nowsword = 20; }, [](auto& s) { s.addNowSwordForce(1); }},
      {"getRevivePoint(12, 0)", nullptr, [](auto& s) { EXPECT_FALSE(s.getRevivePoint(12, 0)); }},
      {"getRevivePoint(0, -1)", nullptr, [](auto& s) { EXPECT_FALSE(s.getRevivePoint(0, -1)); }},
      {"ifstar(0, 3)", nullptr, [](auto& s) { EXPECT_FALSE(s.ifstar(0, 3)); }},
      {"getIfUnlock(15)", nullptr, [](auto& s) { EXPECT_FALSE(s.getIfUnlock(15)); }},
      {"getNowForce with weapon -1", [](auto& s) { s.nowsave.nowsword = -1; }, [](auto& s) { EXPECT_EQ(s.getNowForce(), 1); }},
  };
  newSaveManager& store = makeStore();
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.name);
    store.nowsave = game::makeNewSave();
    if (c.prepare) c.prepare(store);
    // Taken after prepare, so an index that is bad on purpose belongs to the state that must stay
    // as it was.
    const newSave before = store.nowsave;
    store.deleSaving();
    // A fresh capture for each row, so the error line of an earlier row cannot satisfy this one.
    LogCapture log;
    c.run(store);
    EXPECT_EQ(store.nowsave, before);
    EXPECT_FALSE(fileExists());
    // Queries answer false, or level 1 for the weapon, but must log the error as well, so a wrong
    // index does not pass unnoticed.
    EXPECT_TRUE(log.contains(LogLevel::Error, "out of range"));
  }
}

TEST_F(SaveStore, ArraysOfOtherLengthsAreRepairedKeepingWhatFits) {
  // Too short and too long in every array.
  newSave odd = game::makeNewSave();
  odd.coin = 33;
  odd.reviveInLevel = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  odd.swords = game::newSwordTable();
  odd.swords[2].unlock = true;
  // A sixteenth weapon, one more than the table holds; it is expected to go, leaving "money" as
  // the last.
  odd.swords.push_back({"extra", true, 1, 9});
  // One row too few and one column too many, so the grid has to be cut in one direction and filled
  // in the other.
  odd.levelsaves = game::BoolGrid(11, 6);
  // This cell tells a copy by row and column from a flat one: in rows of 6 it is cell 3 * 6 + 2 =
  // 20, which in rows of 5 would be level 4, point 0.
  odd.levelsaves.set(3, 2, true);
  odd.levelsaves.set(10, 5, true);
  odd.starsaves = game::BoolGrid(13, 2);
  odd.starsaves.set(0, 1, true);
  // Row 12 lies outside the 12 levels, so this star has no place in the repaired grid.
  odd.starsaves.set(12, 1, true);
  writeFile(game::encodeNewSave(odd));
  newSaveManager& store = makeStore();
  const newSave& s = store.nowsave;
  EXPECT_EQ(s.coin, 33);
  // The ten stored entries keep their places and the two missing ones are filled with 0.
  EXPECT_EQ(s.reviveInLevel, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0}));
  ASSERT_EQ(s.swords.size(), 15u);
  EXPECT_TRUE(s.swords[2].unlock);
  EXPECT_EQ(s.swords[14].name, "money");
  ASSERT_EQ(s.levelsaves.rows, 12);
  ASSERT_EQ(s.levelsaves.cols, 5);
  EXPECT_TRUE(s.levelsaves.at(3, 2));
  EXPECT_FALSE(s.levelsaves.at(0, 0));  // the stored value, not the new record's
  EXPECT_FALSE(s.levelsaves.at(11, 0));
  ASSERT_EQ(s.starsaves.rows, 12);
  ASSERT_EQ(s.starsaves.cols, 3);
  EXPECT_TRUE(s.starsaves.at(0, 1));
  EXPECT_FALSE(s.starsaves.at(0, 2));
  EXPECT_TRUE(tw.log().contains(LogLevel::Warning, "repaired"));
  EXPECT_EQ(fileRecord(), s);  // written back in the expected shape
  // Uses the last level, whose row the file did not have, to show that the repaired arrays can be
  // used up to their ends.
  EXPECT_NO_FATAL_FAILURE(store.changeLevel(11));
  EXPECT_NO_FATAL_FAILURE(store.getstar(11, 2));
}

TEST_F(SaveStore, CurrentIndicesOutOfRangeAreReset) {
  newSave odd = variedRecord();
  // 15 is one past the last weapon, -1 one below the first level and 5 one past the last point.
  odd.nowsword = 15;
  odd.nowlevel = -1;
  odd.nowrevivePoint = 5;
  writeFile(game::encodeNewSave(odd));
  newSaveManager& store = makeStore();
  EXPECT_EQ(store.nowsave.nowsword, 4);
  EXPECT_EQ(store.nowsave.nowlevel, 0);
  EXPECT_EQ(store.nowsave.nowrevivePoint, 0);
  // Only the three bad indices are replaced; the rest of the stored record stays.
  EXPECT_EQ(store.nowsave.coin, odd.coin);
  EXPECT_TRUE(tw.log().contains(LogLevel::Warning, "nowsword was 15"));
  EXPECT_EQ(fileRecord(), store.nowsave);
}

TEST_F(SaveStore, MissingWeaponsArePaddedFromTheWeaponTable) {
  newSave odd = game::makeNewSave();
  // Cuts the table below the weapon in hand, index 4, so the current weapon itself has to come
  // from the padding.
  odd.swords.resize(3);
  odd.swords[1].force = 40;
  odd.reviveInLevel.clear();
  writeFile(game::encodeNewSave(odd));
  newSaveManager& store = makeStore();
  ASSERT_EQ(store.nowsave.swords.size(), 15u);
  // A stored weapon keeps its level of 40; the table only fills the places from 3 on.
  EXPECT_EQ(store.nowsave.swords[1].force, 40);
  EXPECT_EQ(store.nowsave.swords[4], (game::sword{"salami", true, 1, 1}));
  EXPECT_EQ(store.nowsave.reviveInLevel.size(), 12u);
  EXPECT_EQ(store.getNowForce(), 1);
}

// A write killed at any byte never leaves a file that cannot be read: the file holds the old record
// or the new one. Each child process is stopped by the file-size limit after `limit` bytes.
TEST_F(SaveStore, AWriteKilledAtAnyByteLeavesTheOldOrTheNewRecord) {
  newSaveManager& store = makeStore();
  store.addCoin(10);
  // Stays right for the child's record too: the coin is a fixed four-byte int, so 10 and 11 encode
  // to the same length.
  const size_t size = game::encodeNewSave(store.nowsave).size();
  int killed = 0, completed = 0;
  // Runs one child for every length from 0 up to and including the full size, so the last is the
  // only one with room for the whole file.
  for (size_t limit = 0; limit <= size; ++limit) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Going over the file-size limit raises SIGXFSZ, which by default may dump core, so core
      // files are limited to zero as well.
      rlimit core{0, 0}, fsize{rlim_t(limit), rlim_t(limit)};
      ::setrlimit(RLIMIT_CORE, &core);
      ::setrlimit(RLIMIT_FSIZE, &fsize);
      // Acts on the child's copy of the store; the parent's stays at 10 coins, so every child
      // tries the same step from 10 to 11.
      store.addCoin(1);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Counting only this signal keeps a child that died of something else from being taken for a
    // cut write; the totals below would then not add up.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) ++killed;
    else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++completed;
    newSave file = fileRecord();
    // Decoding alone is not enough: the coin shows that the file holds one of the two complete
    // records.
    ASSERT_TRUE(file.coin == 10 || file.coin == 11) << "limit " << limit << ": coin " << file.coin;
    ASSERT_EQ(file.swords.size(), 15u);
  }
  EXPECT_EQ(killed, int(size));  // every limit below the full size stopped the child mid-write
  EXPECT_EQ(completed, 1);
  // The one child with enough room has put its record in place, which shows that the earlier ones
  // left the 10 by being stopped and not because nothing was ever replaced.
  EXPECT_EQ(fileRecord().coin, 11);
  EXPECT_FALSE(filesStartingWith("gamesave.save.tmp-").empty());  // what the killed writes left
  makeStore();
  EXPECT_TRUE(filesStartingWith("gamesave.save.tmp-").empty());   // cleared at the next start
}

TEST_F(SaveStore, AFailedWriteKeepsTheChangeForTheNextWrite) {
  newSaveManager& store = makeStore();
  // A regular file where a directory is wanted: nothing can be created below it, so writes fail
  // without any need for special permissions.
  writeBytes(dir.file("blocker").string(), {1});
  storage::setDataDir(dir.file("blocker") / "sub");  // a directory that cannot exist
  store.addCoin(7);
  EXPECT_EQ(store.nowsave.coin, 7);
  EXPECT_TRUE(tw.log().contains(LogLevel::Error, "cannot write the save file"));
  // saving() reports the failure to its caller, while addCoin has no result and leaves it to the
  // log.
  EXPECT_FALSE(store.saving());
  storage::setDataDir(dir.path());
  store.addCoin(1);
  // 7 from the failed write and 1 from the good one: each write stores the whole record, so
  // nothing has to be repeated.
  EXPECT_EQ(fileRecord().coin, 8);
}

TEST_F(SaveStore, APurchaseThatCannotBeWrittenIsRefusedAndKeepsTheCoins) {
  newSaveManager& store = makeStore();
  store.addCoin(60);
  writeBytes(dir.file("blocker").string(), {1});
  storage::setDataDir(dir.file("blocker") / "sub");
  EXPECT_FALSE(store.subCoin(50));
  // Unlike coins that are added, which stay in memory after a failed write, a purchase is undone,
  // so the player does not pay for something the file does not know of.
  EXPECT_EQ(store.nowsave.coin, 60);
  EXPECT_TRUE(tw.log().contains(LogLevel::Error, "purchase of 50 coins is refused"));
  storage::setDataDir(dir.path());
  EXPECT_TRUE(store.subCoin(50));
  EXPECT_EQ(store.nowsave.coin, 10);
  // 60 less 50: the refused attempt has not been charged on top of the good one.
  EXPECT_EQ(fileRecord().coin, 10);
}

// A full disk: the write fails on every change, but the log says so once per cause and the player
// hears once that progress is not saved, and once that it is saved again.
TEST_F(SaveStore, FailedWritesAreReportedOncePerCauseWithAToastEachWay) {
  newSaveManager& store = makeStore();
  std::vector<std::string> toasts;
  // Collects the messages in order instead of showing them, so the test can compare the whole
  // sequence.
  Platform::of(tw.world()).setToastPresenter([&](const std::string& t) { toasts.push_back(t); });
  writeBytes(dir.file("blocker").string(), {1});
  storage::setDataDir(dir.file("blocker") / "sub");  // writes fail: not a directory
  for (int i = 0; i < 500; ++i) store.addCoin(1);
  EXPECT_EQ(tw.log().count("cannot write the save file"), 1);
  writeBytes(dir.file("other").string(), {1});
  // The place that fails is now a different one, which counts as a new cause for the log, but to
  // the player the state has not changed.
  storage::setDataDir(dir.file("other") / "sub");  // another cause: another place that cannot be written
  store.addCoin(1);
  store.addCoin(1);
  EXPECT_EQ(tw.log().count("cannot write the save file"), 2) << "a new cause is said once too";
  // Still a single message after 502 failed writes over two causes.
  EXPECT_EQ(toasts, std::vector<std::string>{game::kNotSavingToast});
  storage::setDataDir(dir.path());
  store.addCoin(1);
  store.addCoin(1);
  EXPECT_EQ(toasts, (std::vector<std::string>{game::kNotSavingToast, game::kSavedAgainToast}));
  // 500, then 2 in the second place and 2 after the way was clear again.
  EXPECT_EQ(fileRecord().coin, 504) << "nothing was lost in memory";
  storage::setDataDir(dir.file("blocker") / "sub");
  store.addCoin(1);
  EXPECT_EQ(tw.log().count("cannot write the save file"), 3) << "failing again after a good write is said again";
  // The third is the "not saving" message again, since the good writes in between ended the first
  // spell of failures.
  EXPECT_EQ(toasts.size(), 3u);
  storage::setDataDir(dir.path());
}

// A save "file" that is a FIFO, a device, a directory or far too large is never read (a FIFO
// would block the load for ever): it is set aside as unreadable and a new record starts.
TEST_F(SaveStore, WhatIsNotASmallRegularFileIsSetAsideUnread) {
  // make builds the odd entry under the save file's name, and reason is the part of the warning
  // that tells why it was turned down.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* reason;
  } cases[] = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is not a regular file"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "is not a regular file"},
      {"a directory", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "is a directory"},
      {"3 MB", [](const fs::path& p) { writeBytes(p.string(), std::vector<uint8_t>(3u << 20, 7)); }, "is larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDataDir fresh;
    // Must happen before the store is created, because the load runs at that moment.
    c.make(fresh.file("gamesave.save"));
    TestWorld world;
    newSaveManager& store = *world->createObject("GameManager")->addComponent<newSaveManager>();
    EXPECT_EQ(store.nowsave, game::makeNewSave());
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, c.reason)) << (world.log().lines().empty() ? "" : world.log().lines().back().text);
    int aside = 0;
    for (const auto& e : fs::directory_iterator(fresh.path()))
      aside += e.path().filename().string().rfind("gamesave.save.unreadable-", 0) == 0;
    // Even a directory or a link has to be moved out of the way, or the new record could not take
    // the name.
    EXPECT_EQ(aside, 1);
    newSave out;
    std::string error;
    // The new record has to be on disk under the usual name, which also shows that the moved entry
    // no longer blocks it.
    EXPECT_TRUE(game::decodeNewSaveFile(fileBytes(fresh.file("gamesave.save").string()), out, error)) << error;
  }
  // The fresh directories had replaced the fixture's as the data directory.
  storage::setDataDir(dir.path());
}

// One damaged member no longer costs the player everything: the rest of the record is kept, the
// damaged member takes its new-record value, and the original is kept aside.
TEST_F(SaveStore, ARecordWithADamagedMemberKeepsTheRest) {
  // Works on the object graph and not on raw bytes, so the file stays well formed and differs in
  // one member name only.
  nrbf::Graph g = game::newSaveGraph(variedRecord());
  nrbf::Graph damaged;
  for (const nrbf::Object& o : g.objects()) {
    nrbf::Object copy = o;
    if (copy.kind == nrbf::Object::Kind::Class && copy.cls->name == "newSave") {
      // The class description is held by a shared pointer, so it is copied before the rename;
      // otherwise the original graph would change with it.
      auto cls = std::make_shared<nrbf::ClassInfo>(*copy.cls);
      cls->memberNames[size_t(cls->memberIndex("star"))] = "stXr";
      copy.cls = cls;
    }
    damaged.add(std::move(copy));
  }
  // The objects keep their ids in the copy, so the old root id still points to the same record.
  damaged.setRoot(g.rootId());
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(nrbf::writeGraph(damaged, bytes, error)) << error;
  writeFile(bytes);
  newSaveManager& store = makeStore();
  newSave want = variedRecord();
  // The expected star count is that of a new record, since the stored one can no longer be found
  // under its name.
  want.star = game::makeNewSave().star;
  EXPECT_EQ(store.nowsave.coin, want.coin);
  EXPECT_EQ(store.nowsave.swords, want.swords);
  EXPECT_EQ(store.nowsave.levelsaves.cells, want.levelsaves.cells);
  EXPECT_EQ(store.nowsave.star, want.star);
  EXPECT_TRUE(tw.log().contains(LogLevel::Warning, "missing member star"));
  auto aside = filesStartingWith("gamesave.save.unreadable-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(fileBytes(aside[0].string()), bytes) << "the original is kept as it was";
  // Without this write the next start would meet the damage again.
  EXPECT_EQ(fileRecord().coin, want.coin) << "and the salvaged record is written";
}

// A current level this version cannot build: another is played in its place, and the file keeps
// the stored current level and revive point until the player picks a level.
TEST_F(SaveStore, PlayingInsteadOfTheCurrentLevelKeepsItInTheFile) {
  newSave stored = game::makeNewSave();
  stored.nowlevel = 3;
  stored.nowrevivePoint = 2;
  stored.reviveInLevel[3] = 2;
  // Level 2 gets a point of its own, different from the 2 of level 3, so it is clear which entry
  // the store takes when it switches.
  stored.reviveInLevel[2] = 1;
  writeFile(game::encodeNewSave(stored));
  newSaveManager& store = makeStore();
  store.playInsteadOfCurrent(2);
  EXPECT_TRUE(store.holdsStoredLevel());
  // Memory follows the level really played, while the file goes on naming level 3; the two differ
  // on purpose until a level is picked.
  EXPECT_EQ(store.nowsave.nowlevel, 2);
  EXPECT_EQ(store.nowsave.nowrevivePoint, 1);
  store.nowsave.reviveInLevel[2] = 0;  // a campfire of the level played, as the point saves it
  store.changeRevive(0);
  // An ordinary change, to show that writes unrelated to the level also keep the held values.
  store.addCoin(3);
  newSave file = fileRecord();
  EXPECT_EQ(file.nowlevel, 3);
  EXPECT_EQ(file.nowrevivePoint, 2);
  EXPECT_EQ(file.reviveInLevel[3], 2);
  EXPECT_EQ(file.reviveInLevel[2], 0) << "the level played keeps what happened on it";
  EXPECT_EQ(file.coin, 3);
  store.changeLevel(1);  // the player picks a level: it is the current one from now on
  EXPECT_FALSE(store.holdsStoredLevel());
  // From here memory and file name the same level again.
  EXPECT_EQ(fileRecord().nowlevel, 1);
}

TEST_F(SaveStore, TheRegisteredTypeLoadsOnCreationAndTakesCallsByName) {
  game::registerSaveTypes();
  const TypeInfo* type = TypeRegistry::instance().find("newSaveManager");
  ASSERT_NE(type, nullptr);
  GameObject* g = tw->createObject("GameManager");
  // Creation through the type description yields a general component, so the cast also proves that
  // the registered factory makes the right class.
  auto* store = dynamic_cast<newSaveManager*>(g->addComponent(*type));
  ASSERT_NE(store, nullptr);
  // The load has already run and written the first record, just as when the component is added by
  // its C++ type.
  EXPECT_TRUE(fileExists());
  const MethodInfo* add = type->findMethod("addCoin");
  ASSERT_NE(add, nullptr);
  // The argument travels as a general value and has to reach addCoin as the number 25, which the
  // file then confirms.
  add->call(*store, MethodArg(25));
  EXPECT_EQ(fileRecord().coin, 25);
  // These names are looked up at run time, so a method left out of the registration would not be
  // noticed by the compiler.
  for (const char* name : {"loadsave", "saving", "creatNewSave", "deleSaving", "subCoin", "changeSword", "firstrevive", "addLevel",
                           "changeLevel", "changeRevive", "getstaraccount", "addSwordForce", "addNowSwordForce", "unlockSword",
                           "unlockLevel"})
    EXPECT_NE(type->findMethod(name), nullptr) << name;
}

}  // namespace
}  // namespace heft::testing
