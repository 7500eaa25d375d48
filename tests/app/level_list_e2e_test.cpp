// The real game, headless: picking a level from the level list starts playing it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/save/new_save.h"
#include "tests/app/game_run.h"

namespace heft::game {
namespace {

// One run covers both a refused and an accepted press, so the locked level has to be clicked
// first: once lv1 is accepted the list closes and there is nothing left to refuse.
TEST(LevelListGame, PressingAReachedLevelClosesTheListAndPlaysThatLevel) {
  e2e::RunDir run("levels-pick");
  newSave record = makeNewSave();
  record.levelsaves.set(1, 0, true);  // level 1 reached; level 0 is current
  e2e::writeSave(run.data(), record);
  const std::string list = "game/uiCanvas/Level/box/list/content/";
  // The panel is printed at 1.5, 1.8 and 2.6, which are poses 0, 1 and 2 below. The last print
  // leaves 0.7 seconds after the click for the list to close, and the two prints of salami are one
  // second apart to show it falling.
  const e2e::GameRun r = run.play(
      "at 0.5 click game/uiCanvas/startInterface/levelButton\n"
      "at 1.5 print game/uiCanvas/Level\n"
      "at 1.6 click " + list + "lv2\n"  // not reached: pressing it does nothing
      "at 1.8 print game/uiCanvas/Level\n"
      "at 1.9 click " + list + "lv1\n"
      "at 2.6 print game/uiCanvas/Level\n"
      "at 3.3 print salami\n"
      "at 4.3 print salami\n"
      "at 4.3 print revive1_0\n"
      "at 4.3 print revive0_0\n"
      "at 4.3 print game/uiCanvas/PLAYUI/playui\n"
      "at 4.4 quit\n");
  ASSERT_EQ(r.code, 0) << r.out;
  e2e::Pose panel, before, after, start, playui;
  ASSERT_TRUE(r.pose("game/uiCanvas/Level", 0, panel)) << r.out;
  EXPECT_EQ(panel.active, 1) << "the list opened";
  ASSERT_TRUE(r.pose("game/uiCanvas/Level", 1, panel)) << r.out;
  EXPECT_EQ(panel.active, 1) << "a locked level keeps the list open";
  ASSERT_TRUE(r.pose("game/uiCanvas/Level", 2, panel)) << r.out;
  EXPECT_EQ(panel.active, 0) << "the list closed";
  ASSERT_TRUE(r.pose("revive1_0", 0, start)) << "level 1 is built\n" << r.out;
  EXPECT_EQ(start.active, 1);
  // Printing a missing object leaves this message in the output, so the script asks for revive0_0
  // precisely because it should be gone.
  EXPECT_TRUE(r.saw("no object at 'revive0_0'")) << "level 0 was taken down\n" << r.out;
  ASSERT_TRUE(r.pose("game/uiCanvas/PLAYUI/playui", 0, playui)) << r.out;
  EXPECT_EQ(playui.active, 1) << "the play controls are up";
  // The weapon flew to level 1's start and is now live: it falls under gravity there.
  ASSERT_TRUE(r.pose("salami", 0, before)) << r.out;
  ASSERT_TRUE(r.pose("salami", 1, after)) << r.out;
  EXPECT_LT(after.pos[1], before.pos[1] - 1.f) << r.out;
  // Height is left out, as the weapon is falling by now; it only has to be within 3 units of the
  // start point across the ground.
  EXPECT_LT(std::hypot(after.pos[0] - start.pos[0], after.pos[2] - start.pos[2]), 3.f) << r.out;
  newSave saved;
  ASSERT_TRUE(e2e::readSave(run.data(), saved));
  EXPECT_EQ(saved.nowlevel, 1);
}

// Runs the game once for each argument string, with a run directory made anew in each pass, so the
// only intended difference between the two starts is the --stats switch.
TEST(LevelListGame, FrameRateMeterIsHiddenUntilSwitchedOnAndShowsWithStats) {
  for (const char* args : {"", "--stats"}) {
    SCOPED_TRACE(args);
    e2e::RunDir run("levels-fps");
    const e2e::GameRun r = run.play("at 0.5 print game/uiCanvas/fpsMeter/value\nat 0.6 quit\n", args);
    ASSERT_EQ(r.code, 0) << r.out;
    e2e::Pose value;
    // The pose has to be found in both passes: a hidden meter is still printed, with active at 0,
    // so a wrong path fails here and is not taken for a hidden meter.
    ASSERT_TRUE(r.pose("game/uiCanvas/fpsMeter/value", 0, value)) << r.out;
    EXPECT_EQ(value.active, std::string(args).empty() ? 0 : 1);
  }
}

// Both starts use the same run directory, and that is the only link between them. The second gets
// no arguments and clicks nothing, so a visible meter there must come from what the first one
// stored.
TEST(LevelListGame, SettingsSwitchShowsTheFrameRateAndTheNextStartRemembersIt) {
  e2e::RunDir run("levels-fps-switch");
  const std::string value = "game/uiCanvas/fpsMeter/value";
  const e2e::GameRun first = run.play(
      "at 0.5 click game/uiCanvas/startInterface/settingButton\n"
      "at 1.2 click game/uiCanvas/setting2/box/fpsToggle\n"
      "at 1.3 print " + value + "\n"
      "at 1.3 print game/uiCanvas/setting2/box/fpsToggle/on\n"
      "at 1.4 quit\n");
  ASSERT_EQ(first.code, 0) << first.out;
  e2e::Pose shown, mark;
  ASSERT_TRUE(first.pose(value, 0, shown)) << first.out;
  EXPECT_EQ(shown.active, 1);
  ASSERT_TRUE(first.pose("game/uiCanvas/setting2/box/fpsToggle/on", 0, mark)) << first.out;
  EXPECT_EQ(mark.active, 1) << "the switch shows it is on";
  const e2e::GameRun second = run.play("at 0.5 print " + value + "\nat 0.6 quit\n");
  ASSERT_EQ(second.code, 0) << second.out;
  // Each run has its own output, so the count of prints starts again at 0; shown is overwritten
  // with the second run's pose.
  ASSERT_TRUE(second.pose(value, 0, shown)) << second.out;
  EXPECT_EQ(shown.active, 1);
}

}  // namespace
}  // namespace heft::game
