// The real game, headless: coins, a star and the finish of level 0, then the save file on disk
// after a restart of the process.

#include <gtest/gtest.h>

#include <string>

#include "tests/app/game_run.h"

namespace {
using heft::e2e::GameRun;
using heft::e2e::RunDir;

TEST(GameRewards, CoinsAStarAndTheFlagOfLevelZeroAreOnDiskAfterARestart) {
  RunDir run("rewards");
  // Play; the weapon is carried through the first row of five coins, level 0's first star and the
  // flag; then "next level".
  std::string script = "at 0.5 click game/uiCanvas/startInterface/play\n";
  double t = 2.0;
  for (int i = 0; i < 5; ++i, t += 0.2) script += "at " + std::to_string(t) + " move salami " + std::to_string(-2.5 - i) + " 0.9 0\n";
  script +=
      "at 3.4 move salami -16 1 -2\n"
      "at 3.8 move salami -44 1.5 0\n"
      "at 4.8 print game/uiCanvas/playuiold/passLevel\n"
      "at 5.0 click game/uiCanvas/playuiold/passLevel/box/next\n"
      "at 6.0 print level1\n"
      "at 6.1 quit\n";
  GameRun first = run.play(script);
  ASSERT_EQ(first.code, 0) << first.out;
  size_t at = first.out.find("game/uiCanvas/playuiold/passLevel pos");
  ASSERT_NE(at, std::string::npos) << first.out;
  std::string panelLine = first.out.substr(at, first.out.find('\n', at) - at);
  EXPECT_NE(panelLine.find("active 1"), std::string::npos) << "the level-passed panel shows: " << panelLine;
  EXPECT_NE(first.out.find("level1 pos"), std::string::npos) << "next level builds level 1\n" << first.out;

  // A new process reads what the first one wrote and builds the current level.
  GameRun second = run.play("at 0.5 print level1\nat 0.6 quit\n");
  ASSERT_EQ(second.code, 0) << second.out;
  EXPECT_NE(second.out.find("level1 pos"), std::string::npos) << second.out;

  heft::game::newSave save;
  std::string error;
  ASSERT_TRUE(heft::e2e::readSave(run.data(), save, &error)) << error;
  EXPECT_EQ(save.coin, 105);
  EXPECT_EQ(save.star, 1);
  EXPECT_TRUE(save.starsaves.at(0, 0));
  EXPECT_EQ(save.nowlevel, 1);
  EXPECT_EQ(save.nowrevivePoint, 0);
  EXPECT_TRUE(save.levelsaves.at(1, 0));
  EXPECT_FALSE(save.levelsaves.at(2, 0));
  EXPECT_EQ(save.reviveInLevel[0], 0);
}

}  // namespace
