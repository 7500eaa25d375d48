// The older save flow's scene (heft --scene legacy), headless: it plays from the menu to the next
// level, and a player of the current save code keeps every coin, weapon and star through it.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/game_run.h"

namespace {

using heft::e2e::GameRun;
using heft::e2e::Pose;
using heft::e2e::RunDir;

// The pose checks pick prints of salami by their order in this script: 0 is the menu at 1.0, 1 is
// after a second of left steering at 4.0, 2 is a second and a half after the next button. A print
// of salami added in between shifts the later numbers.
const char* kFlow =
    "at 1.0 print salami\n"
    "at 1.0 print GameManager\n"
    "at 2.0 click legacyCanvas/menu/play\n"
    "at 2.2 press left\n"
    "at 3.2 release left\n"
    "at 4.0 print salami\n"
    "at 4.2 click legacyCanvas/play/save\n"
    "at 5.0 click legacyCanvas/play/next\n"
    "at 6.5 print salami\n"
    "at 7.0 quit\n";

TEST(LegacyScene, PlaysFromTheMenuToTheNextLevelAndKeepsTheRecord) {
  RunDir dir("legacy-flow");
  // The changes touch coins, weapons, stars and levels, and must be on disk before the game
  // starts, because the run reads its record from this directory.
  heft::game::newSave before = heft::game::makeNewSave();
  before.coin = 777;
  before.swords[2].unlock = true;
  before.swords[4].force = 12;
  before.starsaves.set(0, 1, true);
  before.levelsaves.set(1, 0, true);
  heft::e2e::writeSave(dir.data(), before);
  GameRun r = dir.play(kFlow, "--scene legacy");
  ASSERT_EQ(r.code, 0) << r.out;
  Pose hover, played, next;
  ASSERT_TRUE(r.pose("salami", 0, hover)) << r.out;
  ASSERT_TRUE(r.pose("salami", 1, played)) << r.out;
  ASSERT_TRUE(r.pose("salami", 2, next)) << r.out;
  EXPECT_TRUE(r.saw("revive0_0")) << "spawned at level 0's start";
  EXPECT_NEAR(hover.pos[1], 3.f, 0.3f) << "hovering 3 units above the campfire";
  // The hover check allows no less than 2.7, so a height under 1.5 means a drop of at least 1.2
  // units.
  EXPECT_LT(played.pos[1], 1.5f) << "live: it fell and was steered";
  EXPECT_TRUE(r.saw("revive1_0")) << r.out;
  // Only x and z are compared, so falling alone cannot pass for a change of level.
  EXPECT_GT(std::hypot(next.pos[0] - played.pos[0], next.pos[2] - played.pos[2]), 1.f) << "level 1 is built elsewhere";
  heft::game::newSave after;
  std::string error;
  ASSERT_TRUE(heft::e2e::readSave(dir.data(), after, &error)) << error;
  EXPECT_EQ(after.nowlevel, 1);
  // A gain during the run is allowed, a loss is not.
  EXPECT_GE(after.coin, 777);
  // The whole weapon list is compared, which covers both the unlock at 2 and the force at 4.
  EXPECT_EQ(after.swords, before.swords);
  EXPECT_TRUE(after.starsaves.at(0, 1));
  EXPECT_TRUE(std::filesystem::exists(dir.data() / "levelsave.levelsave"));
  EXPECT_TRUE(std::filesystem::exists(dir.data() / "swordsave.swordsave"));
}

// Level 0 copies sit where the game scene builds them: the lava pool below the step and the flag.
TEST(LegacyScene, ADeathZoneEndsTheRunAndRetryStartsAgainWithTheRecordUntouched) {
  RunDir dir("legacy-death");
  heft::game::newSave before = heft::game::makeNewSave();
  before.coin = 321;
  heft::e2e::writeSave(dir.data(), before);
  // The weapon is put straight into the pool a second after play starts. Nothing is pressed
  // between the prints at 3.0 and 4.0, so any difference between them would come from the game
  // still running; the third print follows the retry.
  GameRun r = dir.play(
      "at 1.0 click legacyCanvas/menu/play\n"
      "at 2.0 move salami -20 -7.5 0\n"
      "at 3.0 print salami\n"
      "at 4.0 print salami\n"
      "at 4.2 click legacyCanvas/play/retry\n"
      "at 5.5 print salami\n"
      "at 5.6 quit\n",
      "--scene legacy", "debug");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(r.saw("youdead")) << r.out;
  Pose dead, later, again;
  ASSERT_TRUE(r.pose("salami", 0, dead)) << r.out;
  ASSERT_TRUE(r.pose("salami", 1, later)) << r.out;
  ASSERT_TRUE(r.pose("salami", 2, again)) << r.out;
  EXPECT_LT(dead.pos[1], -5.f) << "in the lava";
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(later.pos[k], dead.pos[k]) << "the game is frozen on death";
  // The dead weapon lay below -5, so a height above 0 cannot be the frozen one printed again.
  EXPECT_GT(again.pos[1], 0.f) << "retry put a new weapon at the campfire";
  heft::game::newSave after;
  std::string error;
  ASSERT_TRUE(heft::e2e::readSave(dir.data(), after, &error)) << error;
  EXPECT_EQ(after.coin, 321) << "dying costs nothing";
  EXPECT_EQ(after.nowlevel, 0);
  EXPECT_EQ(after.nowrevivePoint, 0);
  EXPECT_FALSE(after.levelsaves.at(1, 0)) << "dying opens nothing";
}

TEST(LegacyScene, TheFlagPassesTheLevelOnceAndTheRecordSaysSo) {
  RunDir dir("legacy-flag");
  heft::game::newSave before = heft::game::makeNewSave();
  before.coin = 40;
  before.reviveInLevel[0] = 0;
  heft::e2e::writeSave(dir.data(), before);
  // The weapon touches the flag's place twice, first in the menu and then in play. It is moved
  // away at 0.8 so that play does not begin with it already at the flag.
  GameRun r = dir.play(
      "at 0.5 move salami -44 1.5 0\n"  // hovering in the menu: not in play, nothing counts
      "at 0.8 move salami 0 3 0\n"
      "at 1.0 click legacyCanvas/menu/play\n"
      "at 2.0 move salami -44 1.5 0\n"
      "at 3.0 print salami\n"
      "at 3.1 quit\n",
      "--scene legacy");
  ASSERT_EQ(r.code, 0) << r.out;
  std::string::size_type first = r.out.find("[info] pass");
  ASSERT_NE(first, std::string::npos) << r.out;
  // The search resumes one character past the first hit, since starting at the hit itself would
  // find the same line again.
  EXPECT_EQ(r.out.find("[info] pass", first + 1), std::string::npos) << "counted once\n" << r.out;
  heft::game::newSave after;
  std::string error;
  ASSERT_TRUE(heft::e2e::readSave(dir.data(), after, &error)) << error;
  // 40 coins plus one payment of 100 gives 140; if the touch in the menu had paid as well, it
  // would be 240.
  EXPECT_EQ(after.coin, 140) << "the flag pays 100";
  EXPECT_TRUE(after.levelsaves.at(1, 0)) << "level 1 is open";
  EXPECT_EQ(after.nowlevel, 1) << "and current";
  EXPECT_EQ(after.nowrevivePoint, 0);
  EXPECT_TRUE(std::filesystem::exists(dir.data() / "levelsave.levelsave"));
}

}  // namespace
