// The finish flag through real contacts: what a pass pays, opens and shows; once per level copy;
// the last level that exists.

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/rewards/flag_string.h"
#include "game/rewards/star_display.h"
#include "tests/game/rewards/rewards_fixture.h"

namespace heft::game {
namespace {

class FlagTest : public RewardsFixture {
 protected:
  GameObject* panel() { return tw->find("ui")->findChild("passLevel"); }
  GameObject* ad() { return panel()->find("box/AD"); }
  /// Runs the weapon from just before the flag into it.
  void reachFlag(GameObject* w) {
    moveWeapon(w, 10);
    moveWeapon(w, 12, 3);
  }
};

TEST_F(FlagTest, PassingLevelZeroOfANewRecord) {
  buildGame();
  nsm->changelevelSave(0, 2);
  nsm->changeRevive(2);
  nsm->nowsave.reviveInLevel[0] = 2;  // point 2 was reached before
  nsm->getstar(0, 1);
  ad()->getComponent<Button>()->interactable = false;  // the coin video was watched last time
  ad()->getComponent<CanvasGroup>()->alpha = 0.3f;
  GameObject* w = makeWeapon();
  tw.step();
  GameObject* flag = tw->find("FlagString0");
  ASSERT_NE(flag, nullptr);

  reachFlag(w);
  const newSave& s = nsm->nowsave;
  EXPECT_EQ(s.coin, 100);
  EXPECT_TRUE(s.levelsaves.at(1, 0));
  EXPECT_EQ(s.nowlevel, 1);
  EXPECT_EQ(s.nowrevivePoint, 0);
  EXPECT_EQ(s.reviveInLevel[0], 0);
  int passLines = 0;
  for (const LogLine& line : tw.log().lines()) passLines += line.text == "pass";
  EXPECT_EQ(passLines, 1);
  EXPECT_TRUE(flag->findChild("sign")->activeSelf());
  EXPECT_TRUE(flag->getComponent<flagString>()->haveBreak);
  // The panel replaces the in-play interface and shows level 0's stars.
  EXPECT_TRUE(panel()->activeSelf());
  tw.advance(0.5);
  EXPECT_FLOAT_EQ(panel()->getComponent<CanvasGroup>()->alpha, 1.f);
  EXPECT_FALSE(tw->find("ui")->findChild("playinterface")->activeSelf());
  EXPECT_EQ(panel()->find("box/passStar")->getComponent<passStarShow>()->level, 0);
  EXPECT_FALSE(panel()->find("box/passStar/s1")->activeSelf());
  EXPECT_TRUE(panel()->find("box/passStar/s2")->activeSelf());
  EXPECT_FALSE(panel()->find("box/passStar/s3")->activeSelf());
  EXPECT_TRUE(ad()->getComponent<Button>()->interactable);
  EXPECT_FLOAT_EQ(ad()->getComponent<CanvasGroup>()->alpha, 1.f);
  EXPECT_TRUE(panel()->find("box/next")->activeSelf());
  // All of it is on disk.
  newSaveManager* reader = tw->createObject("reader")->addComponent<newSaveManager>();
  EXPECT_EQ(reader->nowsave, s);
}

TEST_F(FlagTest, PaysOncePerLevelCopyAndEachCopyAdvances) {
  buildGame();
  GameObject* w = makeWeapon();
  tw.step();
  reachFlag(w);
  ASSERT_EQ(nsm->nowsave.coin, 100);
  // Out and in again, and staying in: nothing more.
  moveWeapon(w, 10);
  reachFlag(w);
  tw.step(10);
  EXPECT_EQ(nsm->nowsave.coin, 100);
  EXPECT_EQ(nsm->nowsave.nowlevel, 1);

  // The next level's copy has an armed flag of its own.
  gsm->tryAgain();
  moveWeapon(w, 10);
  ASSERT_NE(tw->find("FlagString1"), nullptr);
  reachFlag(w);
  EXPECT_EQ(nsm->nowsave.coin, 200);
  EXPECT_EQ(nsm->nowsave.nowlevel, 2);
  EXPECT_TRUE(nsm->getRevivePoint(2, 0));
}

TEST_F(FlagTest, AWeaponOfAnotherLayerDoesNotPass) {
  buildGame();
  for (int layer : {12, 0}) {
    GameObject* w = makeWeapon(layer);
    tw.step();
    reachFlag(w);
    tw->destroy(w);
  }
  tw.step();
  EXPECT_EQ(nsm->nowsave.coin, 0);
  EXPECT_EQ(nsm->nowsave.nowlevel, 0);
  EXPECT_FALSE(panel()->activeSelf());
}

TEST_F(FlagTest, TheNextLevelIsOpenedOnlyWhileThereIsOne) {
  struct Case {
    const char* what;
    int levels;       // level templates the game has
    bool emptyAfter;  // and an empty entry after them
    int level;        // the level played
    int nowlevel;     // current level after the pass
    bool advanced;
  };
  for (const Case& c : {Case{"a middle level", 3, false, 1, 2, true}, Case{"the last template", 3, false, 2, 2, false},
                        Case{"the last named template", 3, true, 2, 2, false},
                        Case{"the record's last level", 12, false, 11, 11, false},
                        Case{"the single level", 1, false, 0, 0, false}}) {
    SCOPED_TRACE(c.what);
    buildGame(c.levels, c.emptyAfter);
    nsm->creatNewSave();
    nsm->changelevelSave(c.level, 0);
    nsm->changeLevel(c.level);
    gsm->tryAgain();
    GameObject* w = makeWeapon();
    tw.step();
    reachFlag(w);
    EXPECT_EQ(nsm->nowsave.coin, 100) << "the pass pays as usual";
    EXPECT_EQ(nsm->nowsave.nowlevel, c.nowlevel);
    for (int l = c.level + 1; l < kSaveLevels; ++l) EXPECT_EQ(nsm->getRevivePoint(l, 0), c.advanced && l == c.level + 1) << l;
    EXPECT_EQ(panel()->find("box/passStar")->getComponent<passStarShow>()->level, c.level);
    EXPECT_EQ(panel()->find("box/next")->activeSelf(), c.advanced);
    EXPECT_EQ(panel()->find("box/allDone")->activeSelf(), !c.advanced);
    EXPECT_TRUE(panel()->activeSelf());
    // Playing again replays the level just passed.
    tw.advance(0.5);
    panel()->getComponent<passTheLevel>()->playagain();
    EXPECT_EQ(nsm->nowsave.nowlevel, c.level);
    tw.step();
    EXPECT_NE(tw->find("FlagString" + std::to_string(c.level % 3)), nullptr);
    // Clear the scene for the next case.
    tw->forEachObject([&](GameObject& g) { if (!g.parent()) tw->destroy(&g); });
    tw.step();
  }
}

TEST_F(FlagTest, AReplayedLevelKeepsTheNextOpenAndMakesItCurrent) {
  buildGame();
  nsm->changelevelSave(1, 0);
  nsm->changelevelSave(1, 1);
  nsm->nowsave.reviveInLevel[1] = 1;
  GameObject* w = makeWeapon();
  tw.step();
  reachFlag(w);
  EXPECT_EQ(nsm->nowsave.nowlevel, 1);
  EXPECT_TRUE(nsm->getRevivePoint(1, 0));
  EXPECT_TRUE(nsm->getRevivePoint(1, 1));
  EXPECT_EQ(nsm->nowsave.nowrevivePoint, 1) << "the next level resumes from its own last point";
}

TEST_F(FlagTest, ThePanelsCoinControlGreysAndThePanelSlides) {
  buildGame();
  auto* pass = panel()->getComponent<passTheLevel>();
  pass->havedGetCoin();
  EXPECT_FALSE(ad()->getComponent<Button>()->interactable);
  Color c = ad()->getComponent<Image>()->color;
  // A grey: every channel darkened about alike, none pushed to black.
  for (float channel : {c.r, c.g, c.b}) {
    EXPECT_LT(channel, 0.9f);
    EXPECT_GT(channel, 0.4f);
  }
  EXPECT_LT(std::abs(c.r - c.b), 0.1f);
  panel()->setActive(true);
  pass->outpasslevel();
  tw.advance(0.3);
  EXPECT_FLOAT_EQ(panel()->transform()->localPosition().y, 3000.f);
  pass->passthelevel();
  tw.advance(0.3);
  EXPECT_FLOAT_EQ(panel()->transform()->localPosition().y, 0.f);
}

}  // namespace
}  // namespace heft::game
