// The real game against what a player's files and command lines can hold: another game on the
// same data directory, a save from a later version, damaged scenes and project settings, and
// flags and script lines that make no sense. Nothing crashes, hangs or loses progress; what cannot
// go on ends with one "heft: " line.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/app/game_run.h"

namespace {
namespace fs = std::filesystem;
using heft::e2e::GameRun;
using heft::e2e::RunDir;

// The last line the run printed.
std::string lastLine(const std::string& out) {
  std::string s = out;
  while (!s.empty() && s.back() == '\n') s.pop_back();
  size_t nl = s.rfind('\n');
  return nl == std::string::npos ? s : s.substr(nl + 1);
}

// A copy of the shipped data files to damage.
fs::path copyOfAssets(const RunDir& run) {
  fs::path to = run.dir() / "assets";
  fs::copy(HEFT_SOURCE_ASSETS, to, fs::copy_options::recursive);
  return to;
}

TEST(RobustGame, ASecondGameOnTheSameDataDirectoryPlaysWithoutSaving) {
  RunDir run("locked");
  heft::game::newSave record = heft::game::makeNewSave();
  record.coin = 5;
  heft::e2e::writeSave(run.data(), record);
  // The first game: it holds the directory's lock and is in the middle of a write.
  int fd = ::open((run.data() / "heft.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  std::ofstream(run.data() / "gamesave.save.tmp-live01") << "being written";

  GameRun r = run.play("at 0.5 call GameManager newSaveManager addCoin 7\nat 1 quit\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(r.saw("is in use by another running game; this one does not save")) << r.out;
  EXPECT_TRUE(r.saw("toast: Another Heft is running")) << r.out;
  EXPECT_TRUE(fs::exists(run.data() / "gamesave.save.tmp-live01")) << "the other game's write is left alone";
  heft::game::newSave after;
  ASSERT_TRUE(heft::e2e::readSave(run.data(), after));
  EXPECT_EQ(after.coin, 5) << "the first game's progress is not overwritten";
  ::close(fd);

  // Once the first game has gone, the next one saves again.
  r = run.play("at 0.5 call GameManager newSaveManager addCoin 7\nat 1 quit\n");
  EXPECT_EQ(r.code, 0) << r.out;
  ASSERT_TRUE(heft::e2e::readSave(run.data(), after));
  EXPECT_EQ(after.coin, 12);
}

// A save whose current level this version has no template for (a later version's save, played by
// a game whose last level is not built yet): another level is played, and what the save holds for
// the missing level is still there afterwards.
TEST(RobustGame, ProgressOnALevelThatDoesNotExistYetIsKept) {
  constexpr int kLater = 11;  // the last level, taken out of the list of a copy of the game
  RunDir run("later-level");
  const fs::path assets = copyOfAssets(run);
  {
    std::string text;
    {
      std::ifstream in(assets / "scenes/game.json");
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string entry = "\"levels/level" + std::to_string(kLater) + "\"";
    ASSERT_NE(text.find(entry), std::string::npos);
    text.replace(text.find(entry), entry.size(), "\"\"");
    std::ofstream(assets / "scenes/game.json", std::ios::trunc) << text;
  }
  heft::game::newSave record = heft::game::makeNewSave();
  record.nowlevel = kLater;
  record.nowrevivePoint = 2;
  record.reviveInLevel[kLater] = 2;
  for (int p = 0; p < 3; ++p) record.levelsaves.set(kLater, p, true);
  for (int l = 0; l < kLater; ++l) record.levelsaves.set(l, 0, true);  // reached through every level before it
  record.starsaves.set(kLater, 1, true);
  heft::e2e::writeSave(run.data(), record);
  // PLAY, and the weapon dropped onto the campfire at the start of the level that is built.
  GameRun r = run.play("at 0.5 click game/uiCanvas/startInterface/play\nat 2 move salami 0 2 0\nat 4 quit\n", "--assets " + assets.string());
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(r.saw("level " + std::to_string(kLater) + " has no template")) << r.out;
  heft::game::newSave after;
  ASSERT_TRUE(heft::e2e::readSave(run.data(), after));
  EXPECT_EQ(after.nowlevel, kLater);
  EXPECT_EQ(after.nowrevivePoint, 2) << "pressing PLAY did not reset the later level's revive point";
  EXPECT_EQ(after.reviveInLevel[kLater], 2);
  for (int p = 0; p < 3; ++p) EXPECT_TRUE(after.levelsaves.at(kLater, p));
  EXPECT_TRUE(after.starsaves.at(kLater, 1));
}

// A game scene the game cannot start with ends the run: before, the logo stayed up for ever or an
// empty world ran and exited 0.
TEST(RobustGame, AGameSceneThatCannotBeUsedIsAFatalError) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
    const char* message;
  } cases[] = {
      {"cut short", [](const fs::path& a) { fs::resize_file(a / "scenes/game.json", 5000); }, "could not be read: scenes/game.json"},
      {"empty", [](const fs::path& a) { std::ofstream(a / "scenes/game.json", std::ios::trunc); }, "could not be read: scenes/game.json"},
      {"missing", [](const fs::path& a) { fs::remove(a / "scenes/game.json"); }, "could not be read"},
      {"a directory", [](const fs::path& a) { fs::remove(a / "scenes/game.json"); fs::create_directory(a / "scenes/game.json"); }, "is a directory"},
      {"a number that fits nothing", [](const fs::path& a) { std::ofstream(a / "scenes/game.json", std::ios::trunc) << R"({"objects": [{"name": "x", "layer": 1e400}]})"; },
       "object 'x': field 'layer': number overflow"},
      {"parses but does not build", [](const fs::path& a) { std::ofstream(a / "scenes/game.json", std::ios::trunc) << R"({"objects": [{"name": "x", "components": [{"type": "Nope"}]}]})"; },
       "could not be built: scenes/game.json: object 'x': unknown component type 'Nope'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunDir run(std::string("scene-") + std::to_string(&c - cases));
    fs::path assets = copyOfAssets(run);
    c.damage(assets);
    // No frame limit: the run must end by itself (the time limit only bounds a run that would not).
    GameRun r = RunDir::run("timeout 120 " + std::string(HEFT_BIN) + " --headless --assets " + assets.string() + " --data-dir " +
                            run.data().string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_EQ(lastLine(r.out).rfind("heft: scene 1 (game) ", 0), 0u) << r.out;
    EXPECT_NE(lastLine(r.out).find(c.message), std::string::npos) << r.out;
  }
}

// Settings that would stop time or freeze the physics are refused when the game starts.
TEST(RobustGame, ProjectSettingsOutOfRangeAreAFatalError) {
  struct Case {
    const char* from;
    const char* to;
    const char* message;
  } cases[] = {
      {"\"maxDeltaTime\": 0.333", "\"maxDeltaTime\": 0", "field 'maxDeltaTime'"},
      {"\"maxDeltaTime\": 0.333", "\"maxDeltaTime\": -1", "field 'maxDeltaTime'"},
      {"\"maxDeltaTime\": 0.333", "\"maxDeltaTime\": 1e30", "field 'maxDeltaTime'"},
      {"\"fixedDeltaTime\": 0.02", "\"fixedDeltaTime\": 1e-9", "field 'fixedDeltaTime'"},
      {"-9.81", "1e308", "field 'gravity'"},
      {"-9.81", "1e400", "field 'gravity': number overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    RunDir run(std::string("project-") + std::to_string(&c - cases));
    fs::path assets = copyOfAssets(run);
    std::string text;
    {
      std::ifstream in(assets / "project.json");
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_NE(text.find(c.from), std::string::npos);
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    std::ofstream(assets / "project.json", std::ios::trunc) << text;
    GameRun r = RunDir::run(std::string(HEFT_BIN) + " --headless --frames 10 --assets " + assets.string() + " --data-dir " + run.data().string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_EQ(lastLine(r.out).rfind("heft: project.json: ", 0), 0u) << r.out;
    EXPECT_NE(lastLine(r.out).find(c.message), std::string::npos) << r.out;
  }
}

TEST(RobustGame, FlagsAndScriptLinesThatMakeNoSenseExitTwoWithOneLine) {
  RunDir run("flags");
  fs::create_directories(run.dir() / "adir");
  struct Case {
    std::string script;  // "" for none
    std::string args;
    const char* message;
  } cases[] = {
      {"", "--data-dir ''", "heft: --data-dir needs a directory, not an empty name"},
      {"", "--data-dir=", "heft: --data-dir needs a directory, not an empty name"},
      {"", "--headless=no", "heft: --headless takes no value"},
      {"", "--ad-seconds nan", "heft: --ad-seconds needs a number of seconds"},
      {"", "--ad-seconds inf", "heft: --ad-seconds needs a number of seconds"},
      {"", "--script " + (run.dir() / "adir").string(), "is a directory"},
      {"at nan quit\n", "", "heft: --script: script line 1: 'nan' is not a number of seconds"},
      {"at 1 quit\nat 1e400 quit\n", "", "script line 2: '1e400' is not a number of seconds"},
      {"at 1 call GameManager newSaveManager addCoin 99999999999\n", "", "script line 1: '99999999999' does not fit"},
      {"at 1 call GameManager newSaveManager addCoin nan\n", "", "script line 1: 'nan' is not a finite number"},
      {"at 1 move salami nan nan nan\n", "", "script line 1: move needs three finite numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args + c.script);
    std::string args = c.args;
    if (!c.script.empty()) {
      std::ofstream(run.dir() / "bad.txt", std::ios::trunc) << c.script;
      args += " --script " + (run.dir() / "bad.txt").string();
    }
    GameRun r = RunDir::run(std::string(HEFT_BIN) + " --headless --frames 5 " + args);
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

// A complaint of a script is said once, naming the line; debug lines of the game stay out of the
// console at its usual level.
TEST(RobustGame, ScriptComplaintsAreSaidOnceAndDebugLinesStayQuiet) {
  GameRun r = heft::e2e::play("at 0.5 click nowhere/at/all\nat 0.6 click game/uiCanvas/startInterface/play\nat 3 quit\n", "quiet");
  ASSERT_EQ(r.code, 0) << r.out;
  size_t n = 0;
  for (size_t at = r.out.find("no object at 'nowhere/at/all'"); at != std::string::npos; at = r.out.find("no object at 'nowhere/at/all'", at + 1)) ++n;
  EXPECT_EQ(n, 1u) << r.out;
  for (const char* debugLine : {"revive0_0", "youdead", "setin", "otherUIPanelExist"}) EXPECT_FALSE(r.saw(debugLine)) << debugLine << "\n" << r.out;
}

}  // namespace
