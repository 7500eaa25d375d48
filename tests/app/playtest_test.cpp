// Levels 0-2 and 4-11 can be played by a person: a model of a first-time player, with a fifth
// of a second's reaction time and its own small noise, that sees only the weapon, the campfires,
// the flag and the panels and acts only through the pads and buttons. Seeded, so each run plays
// out the same every time; `heft-playtest LEVEL --runs 100` gives the rates over many players.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/player_model.h"

namespace heft::app {
namespace {
namespace fs = std::filesystem;

fs::path runDir(const std::string& name) { return fs::temp_directory_path() / ("heft-playtest-" + name + "-" + std::to_string(::getpid())); }

struct LevelCase {
  int level;
  int seeds;
  int mustFinish;  // of those seeded players, at least this many reach the flag within three tries
};

class Playtest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(Playtest, CarefulPlayersReachTheFlagWithinThreeTries) {
  const LevelCase c = GetParam();
  int finished = 0;
  std::string stories;
  for (int seed = 1; seed <= c.seeds; ++seed) {
    PlayerStyle style;
    style.seed = unsigned(seed);
    const PlaytestResult r = playtestLevel(c.level, style, runDir("careful"));
    ASSERT_EQ(r.story.find("did not start"), std::string::npos) << r.story;
    EXPECT_LE(r.triesUsed, 3);
    if (r.reachedFlag) ++finished;
    stories += "seed " + std::to_string(seed) + ":\n" + r.story;
  }
  EXPECT_GE(finished, c.mustFinish) << stories;
}

INSTANTIATE_TEST_SUITE_P(Levels, Playtest, ::testing::Values(LevelCase{0, 10, 9}, LevelCase{1, 10, 7}, LevelCase{2, 10, 5},
                                           LevelCase{4, 10, 7}, LevelCase{5, 10, 6}, LevelCase{6, 10, 4},
                                           LevelCase{7, 10, 4}, LevelCase{8, 10, 4}, LevelCase{9, 10, 5},
                                           LevelCase{10, 10, 2}, LevelCase{11, 10, 3}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return "Level" + std::to_string(info.param.level); });

// Holding the left pad and letting go now and then, without looking, still gets a newcomer to the
// first campfire of level 0.
TEST(Playtest, ABlindPlayerReachesTheFirstCampfireOfLevelZero) {
  for (unsigned seed = 1; seed <= 3; ++seed) {
    PlayerStyle style;
    style.blind = true;
    style.seed = seed;
    style.giveUpSeconds = 120;
    const PlaytestResult r = playtestLevel(0, style, runDir("blind"));
    EXPECT_TRUE(r.reachedFirstCampfire) << "seed " << seed << ":\n" << r.story;
  }
}

}  // namespace
}  // namespace heft::app
