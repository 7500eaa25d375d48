// The older three save files: Mono's bytes and Mono's reading, the checked reader, and above all
// that no path through the older components loses a player's progress.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/io/settings_store.h"
#include "game/save/legacy/file_managers.h"
#include "game/save/legacy/gamesave_manager.h"
#include "game/save/legacy/legacy_files.h"
#include "game/save/legacy/legacy_format.h"
#include "game/save/legacy/save_game.h"
#include "game/save/legacy/small_users.h"
#include "game/save/legacy/version_reset.h"
#include "game/save/new_save_manager.h"
#include "game/save/register_save.h"
#include "game/save/save_format.h"
#include "tests/fixtures/nrbf_oracle/oracle_client.h"
#include "tests/game/save/save_test_support.h"
#include "tests/support/harness.h"

namespace heft::testing {
namespace {

namespace fs = std::filesystem;
using namespace heft::game;

// Keep in step with LevelRecord() in the oracle program.
levelSave levelRecord() {
  levelSave s;
  for (int l = 0; l < 12; ++l) {
    // Level 0 opens points 0, 2 and 4, level 2 opens 1 and 3, and odd levels open none because l +
    // 2p is then odd. Mixed rows make swapped rows and columns visible.
    for (int p = 0; p < 5; ++p) s.levelsaves.set(l, p, (l + 2 * p) % 4 == 0);
    // Level 0 has only star 1 and level 2 only star 0 (2 * 3 + 0 = 6, and 6 % 5 is 1).
    for (int k = 0; k < 3; ++k) s.starsaves.set(l, k, (l * 3 + k) % 5 == 1);
  }
  return s;
}

// Keep in step with SwordRecord() in the oracle program.
swordSave swordRecord() {
  swordSave s = makeNewSwordSave();
  for (int i = 0; i < 10; ++i) {
    s.swords[size_t(i)].unlock = i % 2 == 0;
    // Levels run 1, 6, 11 up to 46, a different one for each weapon, so an entry carried to the
    // wrong place is noticed.
    s.swords[size_t(i)].force = i * 5 + 1;
  }
  s.nowsword = 3;
  return s;
}

// The text has to match what the oracle program prints for the same record character for
// character, since the format test compares the two strings whole.
std::string dump(const levelSave& s) { return "levelsaves " + gridDump(s.levelsaves) + "\nstarsaves " + gridDump(s.starsaves) + "\n"; }
// Names are printed as hex, so a difference in their bytes shows whatever the terminal makes of
// them.
std::string dump(const swordSave& s) {
  std::string o;
  for (const sword& w : s.swords)
    o += "sword " + hex(w.name) + " " + std::to_string(w.unlock ? 1 : 0) + " " + std::to_string(w.hp) + " " + std::to_string(w.force) + "\n";
  return o + "nowsword " + std::to_string(s.nowsword) + "\n";
}

// A player of the current save code: coins, several weapons, upgrades, stars, opened points.
newSave playerRecord() {
  newSave s = makeNewSave();
  s.coin = 4321;
  s.nowlevel = 2;
  s.nowrevivePoint = 1;
  s.reviveInLevel[2] = 1;
  s.nowsword = 5;
  for (int i : {1, 2, 5, 9}) s.swords[size_t(i)].unlock = true;
  s.swords[5].force = 17;
  // 50 is the top of the allowed weapon levels, so a value right on the limit has to survive too.
  s.swords[4].force = 50;
  for (int l = 0; l < 3; ++l) s.levelsaves.set(l, 0, true);
  s.levelsaves.set(1, 3, true);
  s.starsaves.set(0, 0, true);
  s.starsaves.set(1, 2, true);
  // Equal to the two stars set above, so that a recount would arrive at the same number.
  s.star = 2;
  return s;
}

// Runs the older components against real files in a temporary data directory. Tests put files
// there first and then add components, because adding one already runs its start-up work; what the
// files hold afterwards is read back with the decoders and not taken from the components.
class OlderFiles : public ::testing::Test {
 protected:
  OlderFiles() {
    registerSaveTypes();
    // Settings, such as the stored version, go below the temporary directory as well, so each test
    // starts without a version from an earlier one.
    storage::setConfigDir(dir.file("config"));
  }
  fs::path file(const std::string& name) const { return dir.file(name); }
  std::vector<uint8_t> bytes(const std::string& name) const { return fileBytes(file(name).string()); }
  // Copies get a suffix that the tests do not know in advance, so they are found by the start of
  // their name; rfind with position 0 matches only there.
  std::vector<fs::path> starting(const std::string& prefix) const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
  }
  newSave record() const {
    newSave out;
    std::string error;
    // EXPECT is used because gtest's ASSERT macros cannot return from a function with a result.
    // After a failure the caller gets whatever out then holds, and the test is already marked as
    // failed.
    EXPECT_TRUE(decodeNewSaveFile(bytes("gamesave.save"), out, error)) << error;
    return out;
  }
  // The older flow's components on one "GameManager", as an older scene carries them.
  GameObject* olderManager(bool withStore) {
    GameObject* g = tw->createObject("GameManager");
    // The store goes on first, so that it is already present when the older components are added
    // after it.
    if (withStore) g->addComponent<newSaveManager>();
    g->addComponent<updateSave>();
    g->addComponent<gamesaveManager>()->playsence = false;
    g->addComponent<SaveGame>();
    g->addComponent<coinManager>();
    g->addComponent<levelSaveManager>();
    g->addComponent<swordSaveManager>();
    g->addComponent<ifversion>();
    return g;
  }

  // Declared before the world, so the directory exists before any component can write and is
  // removed only after the world is gone.
  TempDataDir dir;
  TestWorld tw;
};

// --- the format ------------------------------------------------------------------------------------

TEST_F(OlderFiles, OurBytesAreMonosBytesAndMonoReadsThemBack) {
  // These comparisons stand before the skip below, so the byte format is checked against the
  // committed files even on a machine without Mono.
  EXPECT_EQ(encodeLevelSave(levelRecord()), golden("levelsave.bin"));
  EXPECT_EQ(encodeSwordSave(swordRecord()), golden("swordsave.bin"));
  EXPECT_EQ(encodeLegacySave(legacyRecord()), golden("legacy.bin"));
  levelSave l;
  swordSave w;
  Save g;
  std::string error;
  ASSERT_TRUE(decodeLevelSaveFile(golden("levelsave.bin"), l, error)) << error;
  ASSERT_TRUE(decodeSwordSaveFile(golden("swordsave.bin"), w, error)) << error;
  ASSERT_TRUE(decodeLegacyGameFile(golden("legacy.bin"), g, error)) << error;
  EXPECT_EQ(l, levelRecord());
  EXPECT_EQ(w, swordRecord());
  EXPECT_EQ(g, legacyRecord());
  if (!oracleAvailable()) GTEST_SKIP() << "Mono not found";
  // Has the oracle write both files afresh and compares them with the committed ones, which
  // catches a golden file that no longer agrees with the oracle program.
  for (const char* what : {"levelsave", "swordsave"}) {
    std::string out, f = file(std::string(what) + ".mono").string();
    ASSERT_EQ(runOracle(std::string("write-") + what, f, out), 0) << out;
    EXPECT_EQ(fileBytes(f), golden(std::string(what) + ".bin")) << what << ": the committed golden is what Mono writes";
  }
  // Pairs bytes from our encoder with the text the oracle should print after reading them.
  struct Case {
    std::vector<uint8_t> bytes;
    std::string dump;
  } cases[] = {{encodeLevelSave(makeNewLevelSave()), dump(makeNewLevelSave())},
               {encodeLevelSave(levelRecord()), dump(levelRecord())},
               {encodeSwordSave(makeNewSwordSave()), dump(makeNewSwordSave())},
               {encodeSwordSave(swordRecord()), dump(swordRecord())},
               {encodeLegacySave(Save{}), testing::dump(Save{})}};
  for (const Case& c : cases) {
    std::string out, f = file("ours.bin").string();
    writeBytes(f, c.bytes);
    // This is the opposite direction of the goldens: Mono deserializes our bytes, both for new
    // records and for filled ones.
    ASSERT_EQ(runOracle("read", f, out), 0) << out;
    EXPECT_EQ(out, c.dump);
  }
}

TEST_F(OlderFiles, TheReaderChecksClassesAndLengths) {
  // The encoders write whatever shape they are given, which is how these files come to be well
  // formed but of the wrong size. The refusal therefore has to come from the reader's own shape
  // checks.
  Save shortRevives = legacyRecord();
  shortRevives.revivesaves.resize(11);
  levelSave narrow;
  narrow.levelsaves = BoolGrid(12, 4);
  levelSave fewStars;
  fewStars.starsaves = BoolGrid(11, 3);
  swordSave nine = makeNewSwordSave();
  nine.swords.resize(9);
  swordSave fifteen = makeNewSwordSave();
  fifteen.swords.resize(15);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int kind;  // 0 game, 1 level, 2 weapon
    const char* message;
  } cases[] = {
      {"11 revive entries", encodeLegacySave(shortRevives), 0, "Save.revivesaves: expected 12"},
      {"the current record as a Save", encodeNewSave(makeNewSave()), 0, "class newSave, expected Save"},
      {"12 x 4 points", encodeLevelSave(narrow), 1, "levelSave.levelsaves: expected 12 x 5"},
      {"11 x 3 stars", encodeLevelSave(fewStars), 1, "levelSave.starsaves: expected 12 x 3"},
      {"a weapon file as a level file", encodeSwordSave(makeNewSwordSave()), 1, "class swordSave, expected levelSave"},
      {"9 weapons", encodeSwordSave(nine), 2, "swordSave.swords: expected 10 entries, found 9"},
      {"15 weapons", encodeSwordSave(fifteen), 2, "swordSave.swords: expected 10 entries, found 15"},
  };
  for (const Case& c : cases) {
    std::string error;
    Save g;
    levelSave l;
    swordSave w;
    // Each case goes to one decoder only, chosen by kind, so that a record of another class really
    // meets the reader that must turn it down.
    bool ok = c.kind == 0 ? decodeLegacyGameFile(c.bytes, g, error)
              : c.kind == 1 ? decodeLevelSaveFile(c.bytes, l, error)
                            : decodeSwordSaveFile(c.bytes, w, error);
    EXPECT_FALSE(ok) << c.what;
    // The message is checked as well as the refusal; otherwise a file turned down for some
    // unrelated reason would pass.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
  for (const auto& full : {encodeLevelSave(levelRecord()), encodeSwordSave(swordRecord())}) {
    // Tries every proper prefix, from no bytes at all to one byte short. Both decoders must refuse
    // each one, whichever class the bytes began as.
    for (size_t n = 0; n < full.size(); ++n) {
      levelSave l;
      swordSave w;
      std::string error;
      ASSERT_FALSE(decodeLevelSaveFile(std::span(full.data(), n), l, error) || decodeSwordSaveFile(std::span(full.data(), n), w, error)) << n;
    }
  }
}

TEST_F(OlderFiles, IndicesOutOfRangeFallBackToPointZeroAndTheFirstWeapon) {
  Save bad = legacyRecord();
  bad.nowlevel = 40;
  bad.revivePoint = -3;
  // Revive points run from 0 to 4. Entry 7 is out of range while its neighbours are fine, which
  // shows whether the repair works entry by entry or drops the whole array.
  bad.revivesaves[7] = 9;
  writeBytes(file("gamesave.save").string(), encodeLegacySave(bad));
  swordSave w = makeNewSwordSave();
  // 12 would be a valid index among the 15 weapons of the current record, but the older file has
  // only 10.
  w.nowsword = 12;
  w.swords[0].force = 9000;
  writeBytes(file("swordsave.swordsave").string(), encodeSwordSave(w));
  // The file is read directly here, with no component involved, so the corrected values come from
  // the reader itself.
  legacy::GameFile g = legacy::readGameFile();
  EXPECT_EQ(g.holds, legacy::Holds::LegacySave);
  EXPECT_EQ(g.save.nowlevel, 0);
  EXPECT_EQ(g.save.revivePoint, 0);
  EXPECT_EQ(g.save.revivesaves[7], 0);
  EXPECT_EQ(g.save.revivesaves[3], 3) << "what is in range is kept";
  GameObject* o = tw->createObject("weapons");
  swordSaveManager* ssm = o->addComponent<swordSaveManager>();
  EXPECT_EQ(ssm->getNowForce(), kMaxForce) << "weapon 12 of 10 reads as the first weapon, its level held at 50";
  // The warning names the stored value, so that the log still tells what the file held before the
  // fallback.
  EXPECT_TRUE(tw.log().contains(LogLevel::Warning, "nowsword was 12"));
}

// --- the player's progress -------------------------------------------------------------------------

// A player who has only run the current save code starts a build with the older components: the
// version reset, every writer and every "delete" of the older set run, and not one coin, weapon,
// upgrade or star is lost.
TEST_F(OlderFiles, APlayerWithTheCurrentRecordKeepsEverything) {
  const newSave before = playerRecord();
  writeBytes(file("gamesave.save").string(), encodeNewSave(before));
  // Without the store in the scene, the older components have to cope with a current record in the
  // game file by themselves.
  GameObject* gm = olderManager(false);
  tw.step(20);  // first runs and the manager's 0.1 s load
  auto* gsm = gm->getComponent<gamesaveManager>();
  auto* sg = gm->getComponent<SaveGame>();
  auto* coins = gm->getComponent<coinManager>();
  EXPECT_EQ(gsm->coin, 4321);
  // The older manager knows its weapon by name, so the stored index 5 has to be looked up in the
  // weapon table.
  EXPECT_EQ(gsm->nowsword, "banana");
  EXPECT_EQ(sg->getCoinNumber(), 4321);
  EXPECT_EQ(record(), before) << "starting touched nothing";
  // From here every create, delete and save of the older set runs against the current record. Only
  // the three explicit changes that follow, coins, level and weapon, may show up in the file.
  gsm->creatNewSave();
  sg->creatNewSave();
  gsm->deleSaving();
  sg->deleSaving();
  gsm->saving();
  sg->saving();
  coins->addCoin(9);
  gsm->changeLevel(1);
  sg->changeSword("longsword");
  // The component's own version is 1 by default, so a stored 0.5 differs and would normally set
  // off the reset.
  SettingsStore::of(tw.world()).setFloat("version", 0.5f);
  GameObject* again = tw->createObject("again");
  again->addComponent<updateSave>();  // a reset: the current record is not the older set's to reset
  newSave after = record();
  EXPECT_EQ(after.coin, 4321 + 9);
  EXPECT_EQ(after.nowlevel, 1);
  EXPECT_EQ(after.nowsword, 1) << "an owned weapon chosen by name";
  // Compares the whole table, including the levels 17 and 50 and the weapons still locked;
  // choosing another weapon must alter none of it.
  EXPECT_EQ(after.swords, before.swords);
  EXPECT_EQ(after.starsaves, before.starsaves);
  EXPECT_EQ(after.levelsaves, before.levelsaves);
  EXPECT_EQ(after.star, 2);
  EXPECT_TRUE(starting("gamesave.save.bak-").empty()) << "the current record is never moved away";
}

// In a scene with the current store the coins have one owner: a pick-up through the store and a
// save through the older manager do not race.
TEST_F(OlderFiles, CoinsHaveOneOwnerWhenTheStoreIsThere) {
  writeBytes(file("gamesave.save").string(), encodeNewSave(playerRecord()));
  GameObject* gm = olderManager(true);
  tw.step(20);
  auto* store = gm->getComponent<newSaveManager>();
  auto* gsm = gm->getComponent<gamesaveManager>();
  auto* coins = gm->getComponent<coinManager>();
  store->addCoin(1);  // a coin picked up in the level
  // Both older managers started when the file held 4321. If either wrote the amount from its own
  // start, the coin just picked up through the store would be lost.
  gsm->saving();
  gm->getComponent<SaveGame>()->saving();
  coins->addCoin(2);
  gsm->addCoin(3);
  // 1 through the store, 2 through the coin component and 3 through the manager make 6 on top of
  // 4321, and memory, file and component must agree on it.
  EXPECT_EQ(store->nowsave.coin, 4321 + 6);
  EXPECT_EQ(record().coin, 4321 + 6);
  EXPECT_EQ(coins->current(), 4321 + 6);
  EXPECT_FALSE(gsm->subCoin(100000));
  EXPECT_EQ(record().coin, 4321 + 6) << "too few coins change nothing";
  EXPECT_TRUE(coins->subCoin(321));
  // 4327 less 321 leaves 4006, so a purchase through the older component also reaches the one
  // shared amount.
  EXPECT_EQ(record().coin, 4006);
}

// An older player: the three older files carry over into the current record, weapons by name.
TEST_F(OlderFiles, AnOlderPlayerIsCarriedOverByName) {
  writeBytes(file("gamesave.save").string(), encodeLegacySave(legacyRecord()));
  writeBytes(file("levelsave.levelsave").string(), encodeLevelSave(levelRecord()));
  writeBytes(file("swordsave.swordsave").string(), encodeSwordSave(swordRecord()));
  // Taken before the store is added, because adding it already rewrites the game file in the
  // current format.
  const auto original = bytes("gamesave.save");
  GameObject* gm = tw->createObject("GameManager");
  newSaveManager* store = gm->addComponent<newSaveManager>();
  const newSave& r = store->nowsave;
  EXPECT_EQ(r.coin, 321);
  EXPECT_EQ(r.nowlevel, 5);
  EXPECT_EQ(r.nowrevivePoint, 2);
  // Entry 5 becomes 5 % 4 = 1 although the current point is 2: the per-level array and the current
  // point are carried over separately.
  for (int l = 0; l < 12; ++l) EXPECT_EQ(r.reviveInLevel[size_t(l)], l % 4);
  // Level 1 proves the rule: the level file opens none of its points, so its first point can only
  // come from the current level being 5.
  for (int l = 0; l <= 5; ++l) EXPECT_TRUE(r.levelsaves.at(l, 0)) << "level " << l << " was reached";
  for (int l = 0; l < 12; ++l)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(r.starsaves.at(l, k), levelRecord().starsaves.at(l, k));
  EXPECT_TRUE(r.levelsaves.at(2, 1)) << "opened points carried over";
  // The first four names agree; "roadcap" (older index 4) is not "salami" (current index 4).
  EXPECT_EQ(r.swords[2], (sword{"axe", true, 1, 11}));
  EXPECT_EQ(r.swords[3], (sword{"scythe", false, 1, 16}));
  // The older weapon 4 was unlocked at level 4 * 5 + 1 = 21. Copying by index would give salami
  // that 21; the expected level 1 is its value in a new record.
  EXPECT_EQ(r.swords[4], (sword{"salami", true, 1, 1}));
  EXPECT_EQ(record(), r);
  auto kept = starting("gamesave.save.bak-");
  ASSERT_EQ(kept.size(), 1u);
  // The copy must hold the older file byte for byte, so it can still be read as the older record.
  EXPECT_EQ(fileBytes(kept[0].string()), original);
  // The level and weapon files stay under their own names; only the game file has to make room for
  // the current record.
  EXPECT_TRUE(fs::exists(file("levelsave.levelsave")));
  EXPECT_TRUE(fs::exists(file("swordsave.swordsave")));
}

TEST_F(OlderFiles, TheVersionResetOnlyOnAStoredVersionThatDiffersAndKeepsCopies) {
  // The same settings store the component uses, so the test can both read the version it leaves
  // and set one for it.
  SettingsStore& prefs = SettingsStore::of(tw.world());
  // First start: version 1 stored, the three defaults written.
  tw->createObject("first")->addComponent<updateSave>();
  EXPECT_FLOAT_EQ(prefs.getFloat("version"), 1.f);
  Save g;
  levelSave l;
  swordSave w;
  std::string error;
  ASSERT_TRUE(decodeLegacyGameFile(bytes("gamesave.save"), g, error)) << error;
  ASSERT_TRUE(decodeLevelSaveFile(bytes("levelsave.levelsave"), l, error)) << error;
  ASSERT_TRUE(decodeSwordSaveFile(bytes("swordsave.swordsave"), w, error)) << error;
  EXPECT_EQ(g, Save{});
  EXPECT_EQ(l, makeNewLevelSave());
  EXPECT_EQ(w, makeNewSwordSave());

  // Progress made, then an equal version (a float that is not a round number): nothing touched.
  writeBytes(file("gamesave.save").string(), encodeLegacySave(legacyRecord()));
  writeBytes(file("levelsave.levelsave").string(), encodeLevelSave(levelRecord()));
  writeBytes(file("swordsave.swordsave").string(), encodeSwordSave(swordRecord()));
  prefs.setFloat("version", 1.1f);
  // A second store opened on the same file shows that the value comes from disk and not from the
  // memory of the first.
  SettingsStore reread(prefs.file());
  EXPECT_EQ(reread.getFloat("version"), 1.1f) << "the stored float reads back exactly";
  GameObject* holder = tw->createObject("same");
  holder->setActive(false);  // so that the version is set before the reset runs, on activation
  auto* same = holder->addComponent<updateSave>();
  same->nowversion = 1.1f;
  holder->setActive(true);
  EXPECT_EQ(same->outcome(), updateSave::Outcome::Untouched);
  EXPECT_EQ(bytes("gamesave.save"), encodeLegacySave(legacyRecord()));
  EXPECT_TRUE(starting("gamesave.save.bak-").empty());

  // A version that differs: each file copied first, then reset.
  same->nowversion = 2;
  // Called by hand because the component has already been activated, and the check has to run
  // again with the new number.
  same->awake();
  EXPECT_EQ(same->outcome(), updateSave::Outcome::Reset);
  EXPECT_FLOAT_EQ(prefs.getFloat("version"), 2.f);
  // Exactly one copy of each file must exist, holding the bytes from before the reset. A second
  // copy would mean that the equal version earlier had made one too.
  for (auto [name, original] : {std::pair{"gamesave.save", encodeLegacySave(legacyRecord())},
                                std::pair{"levelsave.levelsave", encodeLevelSave(levelRecord())},
                                std::pair{"swordsave.swordsave", encodeSwordSave(swordRecord())}}) {
    auto kept = starting(std::string(name) + ".bak-");
    ASSERT_EQ(kept.size(), 1u) << name;
    EXPECT_EQ(fileBytes(kept[0].string()), original) << name;
  }
  EXPECT_EQ(bytes("levelsave.levelsave"), encodeLevelSave(makeNewLevelSave()));
}

// A player with older files but no stored version (their first start of this build) keeps them.
TEST_F(OlderFiles, NoStoredVersionCreatesOnlyWhatIsMissing) {
  writeBytes(file("gamesave.save").string(), encodeLegacySave(legacyRecord()));
  auto* u = tw->createObject("reset")->addComponent<updateSave>();
  // Created is reported although the game file was already there: the outcome covers the set of
  // files, of which the other two were missing.
  EXPECT_EQ(u->outcome(), updateSave::Outcome::Created);
  EXPECT_EQ(bytes("gamesave.save"), encodeLegacySave(legacyRecord()));
  EXPECT_EQ(bytes("swordsave.swordsave"), encodeSwordSave(makeNewSwordSave()));
  EXPECT_TRUE(starting("gamesave.save.bak-").empty());
}

TEST_F(OlderFiles, WeaponLevelsAreMultipliedAndHeldWithinTheForgeRange) {
  GameObject* o = tw->createObject("weapons");
  auto* ssm = o->addComponent<swordSaveManager>();
  // Gives the manager a weapon file to start from; each case below then replaces that file.
  ssm->newSwordSave();
  struct Case {
    int start;
    float factor;
    int expect;
  } cases[] = {{4, 1.5f, 7}, {1, 0, 1}, {40, 1.5f, 50}, {3, 1e30f, 50}, {5, -2, 1}};
  for (const Case& c : cases) {
    swordSave s = makeNewSwordSave();
    s.swords[0].force = c.start;
    // Writing the file behind the manager's back forces it to start from the stored level and not
    // from one it remembers.
    ASSERT_TRUE(legacy::writeSwordFile(s));
    ssm->mutiplyNowSwordForce(c.factor);
    EXPECT_EQ(ssm->read().swords[0].force, c.expect) << c.start << " x " << c.factor;
    EXPECT_EQ(ssm->forcee, c.expect);
  }
  // The last case left the level at 1, so the sum of 1001 has to be held at 50.
  ssm->addNowSwordForce(1000);
  EXPECT_EQ(ssm->getNowForce(), 50);
}

// The label follows the weapon file's changes without reading the file in every frame.
TEST_F(OlderFiles, TheUpgradeLabelFollowsChangesOnly) {
  GameObject* o = tw->createObject("weapons");
  auto* ssm = o->addComponent<swordSaveManager>();
  ssm->newSwordSave();
  GameObject* label = tw->createObject("label");
  Text* t = label->addComponent<Text>();
  auto* show = label->addComponent<getNowIntensify>();
  show->ssm = Ref<swordSaveManager>(ssm);
  tw.step(2);
  EXPECT_EQ(t->text, "1");
  fs::remove(file("swordsave.swordsave"));  // a read now would log a missing file
  // Counts the log lines that name the file before the idle frames; an unchanged count after 30 of
  // them shows that none tried to read it.
  const int before = tw.log().count("swordsave.swordsave");
  tw.step(30);
  EXPECT_EQ(tw.log().count("swordsave.swordsave"), before) << "no frame read the file";
  ssm->addNowSwordForce(3);
  tw.step(1);
  // 1 plus 3, shown after a single frame, so the label was told of the change.
  EXPECT_EQ(t->text, "4");
}

// The notice shows only for a write that reached the disk.
TEST_F(OlderFiles, TheSavedNoticeShowsOnlyAfterASuccessfulWrite) {
  GameObject* gm = olderManager(false);
  GameObject* saved = tw->createObject("saved");
  saved->addComponent<Text>();
  auto* notice = saved->addComponent<haveSaved>();
  // Lets the first loads finish before the save that is counted.
  tw.step(20);
  auto* sg = gm->getComponent<SaveGame>();
  ASSERT_TRUE(sg->saving());
  EXPECT_EQ(notice->shown(), 1);
  // Block the write: the game file's place is taken by a directory the rename cannot replace.
  fs::remove(file("gamesave.save"));
  // The entry inside matters: a file cannot be renamed over a directory, and one that is not empty
  // cannot simply be removed either.
  fs::create_directories(file("gamesave.save") / "x");
  EXPECT_FALSE(sg->saving());
  // Still 1 from the good save before, so the failed one has not shown the notice again.
  EXPECT_EQ(notice->shown(), 1);
}

// A kill -9 at any moment of the older writes leaves each file old or new, never torn.
TEST_F(OlderFiles, AKillDuringOlderWritesLeavesOldOrNewFiles) {
  // Creates complete files first, so even a child killed before its first write leaves something
  // that can be read.
  tw->createObject("first")->addComponent<updateSave>();
  // Waits from 2 ms in the first round to 2 + 11 * 1.7 = 20.7 ms in the last, so the kills fall at
  // different points of the writing.
  for (int round = 0; round < 12; ++round) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The loop has no exit: the child ends only by the signal and so never goes on into the
      // parent's checks.
      for (int i = 0;; ++i) {
        Save s = legacyRecord();
        s.coin = i;
        legacy::writeGameFile(s, nullptr);
        // Alternating between two different records makes successive writes differ, and each
        // result can be compared with the only two contents that are allowed.
        legacy::writeLevelFile(i % 2 ? levelRecord() : makeNewLevelSave());
        legacy::writeSwordFile(i % 2 ? swordRecord() : makeNewSwordSave());
      }
    }
    ::usleep(useconds_t(2000 + round * 1700));
    ::kill(pid, SIGKILL);
    int status = 0;
    // The files are read only once the child is gone, so nothing can change them between the three
    // checks.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    Save g;
    levelSave l;
    swordSave w;
    std::string error;
    ASSERT_TRUE(decodeLegacyGameFile(bytes("gamesave.save"), g, error)) << round << ": " << error;
    ASSERT_TRUE(decodeLevelSaveFile(bytes("levelsave.levelsave"), l, error)) << round << ": " << error;
    ASSERT_TRUE(decodeSwordSaveFile(bytes("swordsave.swordsave"), w, error)) << round << ": " << error;
    EXPECT_TRUE(l == levelRecord() || l == makeNewLevelSave());
    // Comparing whole records goes further than decoding: a file that mixes values of both would
    // still decode, but would equal neither.
    EXPECT_TRUE(w == swordRecord() || w == makeNewSwordSave());
  }
}

}  // namespace
}  // namespace heft::testing
