// The real game, headless: die in level 0's lava and come back through the revival.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/app/game_run.h"

namespace {

using heft::e2e::GameRun;
using heft::e2e::play;
using heft::e2e::Pose;

TEST(CheckpointsGame, DyingInTheLavaAndRevivingPutsTheWeaponBackInPlay) {
  const std::string dead = "game/uiCanvas/playuiold/dead", panel = "game/uiCanvas/revive";
  GameRun r = play(
      "at 0.5 click game/uiCanvas/startInterface/play\n"
      "at 4.0 print salami\n"
      // Into the lava pool beside level 0's step.
      "at 4.1 move salami -33.5 -0.6 4.5\n"
      "at 4.5 print salami\n"
      "at 5.0 print salami\n"
      "at 5.0 print " + dead + "\n"
      // The revive video's reward, as the ad flow delivers it.
      "at 5.2 call GameManager revive startRevive\n"
      "at 6.5 print " + panel + "\n"
      "at 6.5 print " + dead + "\n"
      "at 6.5 print salami\n"
      "at 6.6 click " + panel + "/box/confirm\n"
      "at 8.0 print salami\n"
      "at 8.0 print " + panel + "\n"
      "at 8.1 press left\n"
      "at 9.6 release left\n"
      "at 9.7 print salami\n"
      "at 9.8 quit\n",
      "revive");
  ASSERT_EQ(r.code, 0) << r.out;
  Pose playing, died, frozen, deadPanel, reviving, deadAfter, hovering, back, panelAfter, steered;
  ASSERT_TRUE(r.pose("salami", 0, playing)) << r.out;
  ASSERT_TRUE(r.pose("salami", 1, died)) << r.out;
  ASSERT_TRUE(r.pose("salami", 2, frozen)) << r.out;
  ASSERT_TRUE(r.pose(dead, 0, deadPanel)) << r.out;
  ASSERT_TRUE(r.pose(panel, 0, reviving)) << r.out;
  ASSERT_TRUE(r.pose(dead, 1, deadAfter)) << r.out;
  ASSERT_TRUE(r.pose("salami", 3, hovering)) << r.out;
  ASSERT_TRUE(r.pose("salami", 4, back)) << r.out;
  ASSERT_TRUE(r.pose(panel, 1, panelAfter)) << r.out;
  ASSERT_TRUE(r.pose("salami", 5, steered)) << r.out;

  EXPECT_TRUE(r.saw("youdead")) << r.out;
  EXPECT_EQ(deadPanel.active, 1) << "the death panel is shown";
  EXPECT_EQ(died.pos[1], frozen.pos[1]) << "the game is frozen after death";
  EXPECT_EQ(reviving.active, 1) << "the revival panel is shown";
  EXPECT_EQ(deadAfter.active, 0);
  // The weapon hovers above a spot recorded before death, on the course near the start.
  EXPECT_GT(hovering.pos[1], -1.f) << r.out;
  EXPECT_LT(std::hypot(hovering.pos[0] - playing.pos[0], hovering.pos[2] - playing.pos[2]), 6.f) << r.out;
  EXPECT_EQ(panelAfter.active, 0) << "the revival panel is gone after the confirm";
  EXPECT_GT(back.pos[1], -1.f) << "it rests on the course, not in the void";
  EXPECT_EQ(r.out.find("youdead", r.out.find("hey")), std::string::npos) << "no second death";
  float moved = std::hypot(steered.pos[0] - back.pos[0], steered.pos[2] - back.pos[2]);
  EXPECT_GT(moved, 0.3f) << "the steering works again\n" << r.out;
}

}  // namespace
