// Replays: a run recorded with --record plays back with --replay to the very same end, twice over;
// a replay that does not fit this version of the game, or is damaged, says so clearly.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/replay.h"
#include "tests/app/game_run.h"

namespace heft::e2e {
namespace {

std::string line(const GameRun& r, const std::string& start) {
  const size_t at = r.out.find(start);
  if (at == std::string::npos) return {};
  return r.out.substr(at, r.out.find('\n', at) - at);
}

TEST(Replay, ARecordedRunPlaysBackToTheSameEndEveryTime) {
  RunDir dir("replay");
  const std::string file = (dir.dir() / "run.replay").string();
  GameRun recorded = dir.play(
      "at 0.5 click game/uiCanvas/startInterface/play\n"
      "at 2.0 press left\nat 2.5 release left\n"
      "at 3.5 press left\nat 4.0 release left\n"
      "at 5.0 press right\nat 5.3 release right\n"
      "at 6.0 press left\nat 6.5 release left\n"
      "at 7.6 quit\n",
      "--record " + file);
  ASSERT_EQ(recorded.code, 0) << recorded.out;
  const std::string end = line(recorded, "recorded ");
  ASSERT_NE(end.find("weapon at"), std::string::npos) << recorded.out;
  const std::string expected = end.substr(end.find(": ") + 2);
  for (int i = 0; i < 2; ++i) {
    GameRun replayed = RunDir::run(std::string(HEFT_BIN) + " --headless --replay " + file);
    ASSERT_EQ(replayed.code, 0) << replayed.out;
    EXPECT_EQ(line(replayed, "replay: "), "replay: " + expected) << "run " << i;
  }
}

TEST(Replay, AReplayTheGameCannotPlayIsAClearError) {
  RunDir dir("replay-bad");
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  const std::string head = "heft replay 1\nweapon salami\n";
  const Case cases[] = {
      {"not a replay", "at 0.5 press left\n", "not a replay"},
      {"another version", "heft replay 7\nend 10\n", "another version"},
      {"cut short", head + "steer 10 1 0\n", "no 'end' line"},
      {"a bad control line", head + "steer 10 2 0\nend 20\n", "steer needs"},
      {"frames out of order", head + "steer 10 1 0\nsteer 5 0 0\nend 20\n", "comes before"},
      {"a level this version does not have", "heft replay 1\nlevel 40\nend 10\n", "level 40"},
      {"a weapon this version does not have", "heft replay 1\nweapon trident\nend 10\n", "trident"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = dir.dir() / "bad.replay";
    std::ofstream(file) << c.text;
    GameRun r = RunDir::run(std::string(HEFT_BIN) + " --headless --replay " + file.string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("replay: flag"), std::string::npos) << "nothing was played";
  }
}

TEST(ReplayFile, WritesWhatItReads) {
  app::Replay r;
  r.start = {2, "axe", 7, 1, 130};
  r.events = {{31, true, false, false, "game/uiCanvas/startInterface/play"}, {121, false, true, false, {}},
              {151, false, true, true, {}}};
  r.endFrame = 900;
  app::Replay back;
  std::string error;
  ASSERT_TRUE(app::parseReplay(app::writeReplay(r), back, error)) << error;
  EXPECT_EQ(app::writeReplay(back), app::writeReplay(r));
  EXPECT_EQ(back.start.weapon, "axe");
  EXPECT_EQ(back.start.force, 7);
  ASSERT_EQ(back.events.size(), 3u);
  EXPECT_EQ(back.events[0].path, "game/uiCanvas/startInterface/play");
  EXPECT_TRUE(back.events[2].right);
}

// The stored solutions (heft-solve's, one per level and weapon) still reach their flags: a change
// to a level, a weapon or the physics that breaks one fails here.
TEST(StoredSolutions, EveryStoredReplayReachesItsFlag) {
  int played = 0;
  for (const auto& entry : std::filesystem::directory_iterator(HEFT_REPLAYS_DIR)) {
    if (entry.path().extension() != ".replay") continue;
    SCOPED_TRACE(entry.path().filename().string());
    GameRun r = RunDir::run(std::string(HEFT_BIN) + " --headless --replay " + entry.path().string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(line(r, "replay: ").find("flag reached"), std::string::npos) << r.out;
    ++played;
  }
  EXPECT_GE(played, 6) << "levels 0-2, each with the salami and a blade";
}

// Roaches spawn over time on the last level, each a body of its own: its stored solutions still end
// in the very same state, bit for bit in the printed end, when played twice.
TEST(StoredSolutions, ALevelThatSpawnsRoachesPlaysTheSameTwice) {
  for (const char* name : {"level11-salami.replay", "level11-normalsword.replay"}) {
    SCOPED_TRACE(name);
    const std::string file = std::string(HEFT_REPLAYS_DIR) + "/" + name;
    ASSERT_TRUE(std::filesystem::exists(file));
    std::string first;
    for (int i = 0; i < 2; ++i) {
      GameRun r = RunDir::run(std::string(HEFT_BIN) + " --headless --replay " + file);
      ASSERT_EQ(r.code, 0) << r.out;
      const std::string end = line(r, "replay: ");
      ASSERT_NE(end.find("flag reached"), std::string::npos) << r.out;
      if (i == 0) first = end;
      else EXPECT_EQ(end, first) << "the second run ended elsewhere";
    }
  }
}

}  // namespace
}  // namespace heft::e2e
