// The older save flow's scene (heft --scene legacy), headless: it plays from the menu to the next
// level, and a player of the current save code keeps every coin, weapon and star through it.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/game_run.h"

namespace {

using heft::e2e::GameRun;
using heft::e2e::Pose;
using heft::e2e::RunDir;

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
  EXPECT_LT(played.pos[1], 1.5f) << "live: it fell and was steered";
  EXPECT_TRUE(r.saw("revive1_0")) << r.out;
  EXPECT_GT(std::hypot(next.pos[0] - played.pos[0], next.pos[2] - played.pos[2]), 1.f) << "level 1 is built elsewhere";
  heft::game::newSave after;
  std::string error;
  ASSERT_TRUE(heft::e2e::readSave(dir.data(), after, &error)) << error;
  EXPECT_EQ(after.nowlevel, 1);
  EXPECT_GE(after.coin, 777);
  EXPECT_EQ(after.swords, before.swords);
  EXPECT_TRUE(after.starsaves.at(0, 1));
  EXPECT_TRUE(std::filesystem::exists(dir.data() / "levelsave.levelsave"));
  EXPECT_TRUE(std::filesystem::exists(dir.data() / "swordsave.swordsave"));
}

}  // namespace
