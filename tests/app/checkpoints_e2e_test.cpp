// The real game, headless: die in level 0's lava and come back through the revival.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/app/game_run.h"

namespace {

using heft::e2e::GameRun;
using heft::e2e::play;
using heft::e2e::Pose;

TEST(CheckpointsGame, DyingInTheVoidAndRevivingPutsTheWeaponBackInPlay) {
  const std::string dead = "game/uiCanvas/playuiold/dead", panel = "game/uiCanvas/revive";
  GameRun r = play(
      "at 0.5 click game/uiCanvas/startInterface/play\n"
      "at 4.0 print salami\n"
      // Into the void below level 0.
      "at 4.1 move salami -20 -7.5 0\n"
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
      "revive", "", "debug");  // the hazard's trace is a debug line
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

namespace {

TEST(CheckpointsGame, AClosedCampfireIsOfferedOpenedByTheVideoAndIsWhereTheNextRunStarts) {
  const std::string buy = "game/uiCanvas/playuiold/buyRevivePoint";
  heft::e2e::RunDir dir("checkpoints-buy");
  GameRun first = dir.play(
      "at 0.5 click game/uiCanvas/startInterface/play\n"
      // Dropped onto the pad of level 0's closed point 1.
      "at 3.0 move salami -9.5 1.5 0\n"
      "at 4.0 print " + buy + "\n"
      "at 4.0 print level0/revive0_1/pp\n"
      // The revive-point video's reward, as the ad flow delivers it.
      "at 4.2 call " + buy + " buyRevivePoint getit\n"
      "at 5.0 print " + buy + "\n"
      "at 5.0 print level0/revive0_1/pp\n"
      "at 5.1 quit\n",
      "", "debug");  // the campfire's trace is a debug line
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_TRUE(first.saw("buyyy")) << first.out;
  Pose offered, gone, cold, fire;
  ASSERT_TRUE(first.pose(buy, 0, offered)) << first.out;
  ASSERT_TRUE(first.pose(buy, 1, gone)) << first.out;
  ASSERT_TRUE(first.pose("level0/revive0_1/pp", 0, cold)) << first.out;
  ASSERT_TRUE(first.pose("level0/revive0_1/pp", 1, fire)) << first.out;
  EXPECT_EQ(offered.active, 1) << "the purchase panel is offered";
  EXPECT_EQ(cold.active, 0) << "a closed point does not burn";
  EXPECT_EQ(gone.active, 0) << "the panel gives way to play once the point is open";
  EXPECT_EQ(fire.active, 1) << "the bought point burns";

  // A new process on the same save: the weapon is placed above point 1.
  GameRun second = dir.play("at 1.0 print salami\nat 1.1 quit\n");
  ASSERT_EQ(second.code, 0) << second.out;
  Pose start;
  ASSERT_TRUE(second.pose("salami", 0, start)) << second.out;
  EXPECT_NEAR(start.pos[0], -9.5f, 1.f) << second.out;
  EXPECT_NEAR(start.pos[2], 0.f, 1.f);
}

}  // namespace

namespace {

// A retry must always give the steering back. The campfire offer hides the pads and turns the
// camera to the purchase view while it is up; a death (or the finish) while it is up must not
// leave them so after the next try starts. Level 0: campfire 1 at x -9.5, campfire 2 at x -29
// (both closed in a new save), the flag at x -44, the void below.
TEST(CheckpointsGame, ARetryAfterACampfireOfferAlwaysGivesTheSteeringPadsBack) {
  const std::string buy = "game/uiCanvas/playuiold/buyRevivePoint", dead = "game/uiCanvas/playuiold/dead",
                    pass = "game/uiCanvas/playuiold/passLevel", pad = "game/uiCanvas/PLAYUI/playui/leftControl",
                    purchaseView = "MultipurposeCameraRig/swordCam";
  struct Case {
    const char* name;
    std::string before;  // from the first play until the weapon waits for the retry, by 7.0 s
    std::string retry;   // the control that starts the next try
    float restartX;      // where the next try starts
    bool offerUp;        // the offer (and so no pads) is up just before the death or the finish
  };
  const std::string intoTheVoid = "at 5.6 move salami -20 -7.5 0\n";
  const Case cases[] = {
      {"campfire 1 bought, the offer of campfire 2 up at the death",
       "at 3.0 move salami -9.5 1.5 0\n"
       "at 3.5 call " + buy + " buyRevivePoint getit\n"
       "at 4.5 move salami -29 2 0\n" + intoTheVoid,
       dead + "/box/retry", -9.5f, true},
      {"campfire 1 offered, not bought, the offer up at the death",
       "at 4.5 move salami -9.5 1.5 0\n" + intoTheVoid, dead + "/box/retry", 0.f, true},
      {"campfire 1 offered and dismissed with Not now before the death",
       "at 4.5 move salami -9.5 1.5 0\n"
       "at 5.2 click " + buy + "/box/HOME (2)\n" + intoTheVoid,
       dead + "/box/retry", 0.f, false},
      {"the flag reached while the offer of campfire 2 is up, then Next level",
       "at 4.5 move salami -29 2 0\n"
       "at 5.6 move salami -44 1.5 0\n",
       pass + "/box/next", 0.f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun r = play("at 0.5 click game/uiCanvas/startInterface/play\n" + c.before +
                         "at 5.5 print " + pad + "\n"
                         "at 7.0 click " + c.retry + "\n"
                         "at 9.0 print " + buy + "\n"
                         "at 9.0 print " + pad + "\n"
                         "at 9.0 print " + purchaseView + "\n"
                         "at 9.0 print salami\n"
                         "at 9.1 press left\n"
                         "at 10.6 release left\n"
                         "at 11.5 print salami\n"
                         "at 11.6 quit\n",
                     "retry-pads");
    ASSERT_EQ(r.code, 0) << r.out;
    Pose during, offer, pads, view, start, steered;
    ASSERT_TRUE(r.pose(pad, 0, during)) << r.out;
    ASSERT_TRUE(r.pose(buy, 0, offer)) << r.out;
    ASSERT_TRUE(r.pose(pad, 1, pads)) << r.out;
    ASSERT_TRUE(r.pose(purchaseView, 0, view)) << r.out;
    ASSERT_TRUE(r.pose("salami", 0, start)) << r.out;
    ASSERT_TRUE(r.pose("salami", 1, steered)) << r.out;
    EXPECT_EQ(during.active, c.offerUp ? 0 : 1) << "the pads before the death or the finish\n" << r.out;
    EXPECT_EQ(offer.active, 0) << "no offer is left over the next try";
    EXPECT_EQ(pads.active, 1) << "the steering pads are shown in the next try\n" << r.out;
    EXPECT_EQ(view.active, 0) << "the camera is back in the play view";
    EXPECT_FALSE(r.saw("no left control")) << "the press is taken\n" << r.out;
    EXPECT_NEAR(start.pos[0], c.restartX, 1.f) << "the next try starts at the restart campfire";
    EXPECT_GT(std::hypot(steered.pos[0] - start.pos[0], steered.pos[2] - start.pos[2]), 2.f)
        << "the weapon answers the pad (left alone it only tips over, under a unit)\n" << r.out;
  }
}

}  // namespace

namespace {

// Dying while level 0's closed campfire 1 is on offer, then reviving through the video: the offer
// must not stay over the revival (it would cover the weapon the player is placing), and the weapon
// brought back onto the closed campfire is offered it again, with the pads back once it is declined.
TEST(CheckpointsGame, ARevivalAfterADeathDuringACampfireOfferShowsTheWeaponNotTheOffer) {
  const std::string buy = "game/uiCanvas/playuiold/buyRevivePoint", dead = "game/uiCanvas/playuiold/dead",
                    panel = "game/uiCanvas/revive", pad = "game/uiCanvas/PLAYUI/playui/leftControl",
                    purchaseView = "MultipurposeCameraRig/swordCam";
  GameRun r = play(
      "at 0.5 click game/uiCanvas/startInterface/play\n"
      "at 3.0 move salami -9.5 1.5 0\n"
      "at 4.0 print " + buy + "\n"
      "at 5.6 move salami -20 -7.5 0\n"
      "at 6.5 click " + dead + "/box/watchAd\n"
      // The one-second test video has paid out: the revival runs.
      "at 9.0 print " + panel + "\n"
      "at 9.0 print " + buy + "\n"
      "at 9.0 print " + purchaseView + "\n"
      "at 9.0 print " + pad + "\n"
      "at 9.5 click " + panel + "/box/confirm\n"
      "at 11.0 print " + buy + "\n"
      "at 11.0 print salami\n"
      "at 11.2 click " + buy + "/box/HOME (2)\n"
      "at 12.0 print " + pad + "\n"
      "at 12.0 print salami\n"
      "at 12.1 press left\n"
      "at 13.6 release left\n"
      "at 14.5 print salami\n"
      "at 14.6 quit\n",
      "revive-offer", "--ad-seconds 1");
  ASSERT_EQ(r.code, 0) << r.out;
  Pose offered, reviving, offerWhileReviving, view, padsWhileReviving, offeredAgain, landed, pads, before, steered;
  ASSERT_TRUE(r.pose(buy, 0, offered)) << r.out;
  ASSERT_TRUE(r.pose(panel, 0, reviving)) << r.out;
  ASSERT_TRUE(r.pose(buy, 1, offerWhileReviving)) << r.out;
  ASSERT_TRUE(r.pose(purchaseView, 0, view)) << r.out;
  ASSERT_TRUE(r.pose(pad, 0, padsWhileReviving)) << r.out;
  ASSERT_TRUE(r.pose(buy, 2, offeredAgain)) << r.out;
  ASSERT_TRUE(r.pose("salami", 0, landed)) << r.out;
  ASSERT_TRUE(r.pose(pad, 1, pads)) << r.out;
  ASSERT_TRUE(r.pose("salami", 1, before)) << r.out;
  ASSERT_TRUE(r.pose("salami", 2, steered)) << r.out;
  EXPECT_EQ(offered.active, 1) << "the offer was up at the death";
  EXPECT_EQ(reviving.active, 1) << "the revival runs\n" << r.out;
  EXPECT_EQ(offerWhileReviving.active, 0) << "no offer over the revival\n" << r.out;
  EXPECT_EQ(view.active, 0) << "the revival is seen in the play view";
  EXPECT_EQ(padsWhileReviving.active, 1) << "the pads are back, as after any death";
  EXPECT_NEAR(landed.pos[0], -9.5f, 1.f) << "the newest snapshot is on campfire 1\n" << r.out;
  EXPECT_EQ(offeredAgain.active, 1) << "landing on the closed campfire offers it again\n" << r.out;
  EXPECT_EQ(pads.active, 1) << "Not now gives the pads back";
  EXPECT_FALSE(r.saw("no left control")) << r.out;
  EXPECT_GT(std::hypot(steered.pos[0] - before.pos[0], steered.pos[2] - before.pos[2]), 2.f) << r.out;
}

}  // namespace
