// The real game, headless, through one play of level 0 as a newcomer plays it: a campfire bought
// by watching a video, a death in the lava, a revival by video, the flag; then the save file as
// the next start of the game finds it.

#include <gtest/gtest.h>

#include <string>

#include "tests/app/game_run.h"

namespace {
using heft::e2e::GameRun;
using heft::e2e::Pose;
using heft::e2e::RunDir;

TEST(CoreLoopGame, CampfireDeathRevivalAndFlagOfLevelZeroAreKeptAcrossARestart) {
  const std::string ui = "game/uiCanvas/", buy = ui + "playuiold/buyRevivePoint", dead = ui + "playuiold/dead",
                    revive = ui + "revive", passed = ui + "playuiold/passLevel";
  RunDir run("core-loop");
  GameRun r = run.play(
      "at 0.5 click game/uiCanvas/startInterface/play\n"
      // Onto the closed campfire 1: the purchase panel opens; its video opens the campfire.
      "at 3.0 move salami -9.5 1.5 0\n"
      "at 4.0 print " + buy + "\n"
      "at 4.1 click " + buy + "/box/watchAd\n"
      "at 6.5 print " + buy + "\n"
      // Into the lava pool beside the step: the death panel; its video starts the revival.
      "at 7.0 move salami -20 -7.5 0\n"
      "at 8.0 print " + dead + "\n"
      "at 8.1 click " + dead + "/box/watchAd\n"
      "at 10.5 print " + revive + "\n"
      // The newest snapshots are over the lava: the slider goes back further, the weapon glides
      // there, and the confirm puts it back in play.
      "at 10.6 click " + revive + "/box/slider\n"
      "at 11.8 click " + revive + "/box/confirm\n"
      "at 12.5 print " + revive + "\n"
      "at 12.5 print salami\n"
      "at 12.5 print " + dead + "\n"
      // Through the flag: the level-passed panel.
      "at 13.0 move salami -44 1.5 0\n"
      "at 14.0 print " + passed + "\n"
      "at 14.1 quit\n",
      "--ad-seconds 1");
  ASSERT_EQ(r.code, 0) << r.out;
  Pose p;
  ASSERT_TRUE(r.pose(buy, 0, p)) << r.out;
  EXPECT_EQ(p.active, 1) << "touching the closed campfire offers it\n" << r.out;
  ASSERT_TRUE(r.pose(buy, 1, p)) << r.out;
  EXPECT_EQ(p.active, 0) << "the video bought it\n" << r.out;
  ASSERT_TRUE(r.pose(dead, 0, p)) << r.out;
  EXPECT_EQ(p.active, 1) << "the lava killed\n" << r.out;
  ASSERT_TRUE(r.pose(revive, 0, p)) << r.out;
  EXPECT_EQ(p.active, 1) << "the video started the revival\n" << r.out;
  ASSERT_TRUE(r.pose(revive, 1, p)) << r.out;
  EXPECT_EQ(p.active, 0) << "confirmed\n" << r.out;
  ASSERT_TRUE(r.pose("salami", 0, p)) << r.out;
  EXPECT_GT(p.pos[1], 0.f) << "back on the course, out of the lava\n" << r.out;
  ASSERT_TRUE(r.pose(dead, 1, p)) << r.out;
  EXPECT_EQ(p.active, 0) << "alive after the revival\n" << r.out;
  ASSERT_TRUE(r.pose(passed, 0, p)) << r.out;
  EXPECT_EQ(p.active, 1) << "the flag passed the level\n" << r.out;

  // The next start of the game reads the record the play left.
  GameRun again = run.play("at 0.5 quit\n");
  ASSERT_EQ(again.code, 0) << again.out;
  heft::game::newSave save;
  ASSERT_TRUE(heft::e2e::readSave(run.data(), save));
  EXPECT_EQ(save.coin, 100) << "the flag's 100 coins (the campfire was bought by video)";
  EXPECT_TRUE(save.levelsaves.at(0, 1)) << "campfire 1 of level 0 is open";
  EXPECT_TRUE(save.levelsaves.at(1, 0)) << "level 1 is unlocked";
  EXPECT_EQ(save.reviveInLevel[0], 0) << "a passed level starts from its start again";
  EXPECT_EQ(save.nowlevel, 1);
  EXPECT_EQ(save.nowrevivePoint, 0);
}

}  // namespace
