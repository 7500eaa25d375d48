// The real game, headless, driven by scripts as a player would drive it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/app/game_run.h"

namespace {
using heft::e2e::play;
using heft::e2e::Pose;
using heft::e2e::GameRun;

// The two printed poses bracket a two-second press, from 1.6 to 3.6, so their difference is what
// the steering did.
TEST(Game, PressPlayHoldLeftAndTheWeaponTurnsAndMoves) {
  GameRun r = play(
      "at 0.5 click game/uiCanvas/startInterface/play\n"
      "at 1.5 print salami\n"
      "at 1.6 press left\n"
      "at 3.6 release left\n"
      "at 3.7 print salami\n"
      "at 3.8 quit\n",
      "steer");
  // The code is -1 when the game could not be launched or did not exit normally, for instance on a
  // signal; stopping here keeps the pose checks from hiding that.
  ASSERT_EQ(r.code, 0) << r.out;
  Pose before, after;
  ASSERT_TRUE(r.pose("salami", 0, before)) << r.out;
  ASSERT_TRUE(r.pose("salami", 1, after)) << r.out;
  float moved = 0, turned = 0;
  for (int i = 0; i < 3; ++i) {
    moved += (after.pos[i] - before.pos[i]) * (after.pos[i] - before.pos[i]);
    float d = std::abs(after.euler[i] - before.euler[i]);
    // Euler angles wrap, so the shorter way round counts: 350 to 10 gives d = 340 and min(340, 20)
    // = 20. The axis that turned most is kept.
    turned = std::max(turned, std::min(d, 360 - d));
  }
  EXPECT_GT(std::sqrt(moved), 0.3f) << r.out;
  EXPECT_GT(turned, 20.f) << r.out;
}

TEST(Game, BackKeyInTheMainMenuAsksThenQuits) {
  GameRun r = play(
      "at 0.5 key escape\n"
      "at 1.0 key escape\n"
      "at 5 print GameManager\n",  // never reached: the second press quits
      "back");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("Click again to Exit"), std::string::npos) << r.out;
  // A pose line starts with the printed path and " pos ", so this text would appear only if the
  // print at 5 had run.
  EXPECT_EQ(r.out.find("GameManager pos"), std::string::npos) << "the game quit on the second press";
}

TEST(Game, SettingsFreezeTheGameAndBackComesBack) {
  GameRun r = play(
      "at 0.5 click game/uiCanvas/startInterface/settingButton\n"
      "at 1.0 print game/uiCanvas/setting2\n"
      "at 1.2 click game/uiCanvas/setting2/box/backSettings\n"
      "at 2.0 print game/uiCanvas/setting2\n"
      "at 2.0 print game/uiCanvas/startInterface\n"
      "at 2.1 quit\n",
      "settings", "", "debug");  // the panels' traces are debug lines
  ASSERT_EQ(r.code, 0) << r.out;
  Pose open, closed, menu;
  // The index counts prints of the same path, so the menu's only print is 0 although it comes
  // third in the script.
  ASSERT_TRUE(r.pose("game/uiCanvas/setting2", 0, open)) << r.out;
  ASSERT_TRUE(r.pose("game/uiCanvas/setting2", 1, closed)) << r.out;
  ASSERT_TRUE(r.pose("game/uiCanvas/startInterface", 0, menu)) << r.out;
  EXPECT_EQ(open.active, 1);
  EXPECT_EQ(closed.active, 0);
  EXPECT_EQ(menu.active, 1);
  EXPECT_NE(r.out.find("setin"), std::string::npos);
  EXPECT_NE(r.out.find("setout"), std::string::npos);
}

}  // namespace
