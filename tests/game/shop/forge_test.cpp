// The forge: upgrade prices and the level cap, the forge opened for a weapon not in use, the
// affordability look, the level label in both languages, and the stronger steering of an
// upgraded weapon.

#include "engine/core/type_info.h"
#include "game/flow/game_state_manager.h"
#include "tests/game/shop/shop_fixture.h"

namespace heft::game {
namespace {

class ForgeTest : public ShopFixture {};

// Each row is checked three ways: the live record, the control's own price and the saved file. The
// third row traces as 7 * 10 = 70 coins, leaving 100 - 70 = 30 and a next price of 80.
TEST_F(ForgeTest, UpgradeCostsTenTimesTheLevelAndStopsAtFifty) {
  struct Case {
    const char* what;
    int level, coins;
    int levelAfter, coinsAfter, priceAfter;
  } cases[] = {
      {"level 1 costs 10, then 20", 1, 10, 2, 0, 20},
      {"one coin short: nothing changes", 1, 9, 1, 9, 10},
      {"level 7 costs 70", 7, 100, 8, 30, 80},
      {"the last level costs 490", 49, 490, 50, 0, 500},
      {"at the cap: free of charge and no change", 50, 1000, 50, 1000, 500},
  };
  Forge f = makeForge();
  const int inUse = nsm->nowsave.nowsword;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    weapon(inUse).force = c.level;
    nsm->nowsave.coin = c.coins;
    // A refused upgrade need not write the file, so the row's starting values are saved first.
    // Otherwise the read-back below could still hold the level and coins of the previous row.
    nsm->saving();
    callMethod(*f.upgrade, "setPowerSword", inUse);  // as the game state controller opens the forge
    EXPECT_EQ(f.upgrade->price, 10 * c.level);
    f.upgrade->addIntensify();
    EXPECT_EQ(weapon(inUse).force, c.levelAfter);
    EXPECT_EQ(nsm->nowsave.coin, c.coinsAfter);
    // No frame runs between the upgrade and this check, so the price must be current when
    // addIntensify returns, not only after the next periodic refresh.
    EXPECT_EQ(f.upgrade->price, c.priceAfter);
    // The test does not save after the upgrade, so the new level and coins can only be in the file
    // if addIntensify stored them.
    const newSave s = stored();
    EXPECT_EQ(s.swords[size_t(inUse)].force, c.levelAfter);
    EXPECT_EQ(s.coin, c.coinsAfter);
  }
}

TEST_F(ForgeTest, FiftyLevelsCost12250CoinsInAll) {
  Forge f = makeForge();
  // Going from level 1 to 50 takes 49 upgrades, which cost 10 * (1 + 2 + ... + 49) = 10 * 1225 =
  // 12250.
  nsm->nowsave.coin = 12250;
  f.upgrade->setPowerSword(nsm->nowsave.nowsword);
  // Sixty presses are 11 more than needed. The surplus must leave the level at 50 and must not
  // take the coins below 0.
  for (int i = 0; i < 60; ++i) f.upgrade->addIntensify();
  EXPECT_EQ(weapon(nsm->nowsave.nowsword).force, 50);
  EXPECT_EQ(nsm->nowsave.coin, 0);
}

TEST_F(ForgeTest, ForgeForAWeaponNotInUseUpgradesThatOneAndItsCap) {
  Forge f = makeForge();
  const int inUse = nsm->nowsave.nowsword, other = 2;
  ASSERT_NE(inUse, other);
  weapon(inUse).force = 10;  // the forge was showing the weapon in use: price 100
  f.upgrade->setPowerSword(inUse);
  tw.step();
  ASSERT_EQ(f.upgrade->price, 100);

  nsm->nowsave.coin = 100;
  // With 100 coins in hand the two prices give different results: the old weapon's 100 would leave
  // nothing, while 10 for this level 1 weapon leaves 90.
  callMethod(*f.upgrade, "setPowerSword", other);
  f.upgrade->addIntensify();  // at once, before the 0.25 s price refresh: charged 10, not 100
  EXPECT_EQ(weapon(other).force, 2);
  EXPECT_EQ(weapon(inUse).force, 10);
  EXPECT_EQ(nsm->nowsave.coin, 90);

  // The level is changed behind the control's back. Its last price was 20, which 90 coins would
  // cover, so the cap has to be judged from the record and not from that price.
  weapon(other).force = 50;
  f.upgrade->addIntensify();
  EXPECT_EQ(weapon(other).force, 50);
  EXPECT_EQ(nsm->nowsave.coin, 90);
}

TEST_F(ForgeTest, ANameThatIsNoWeaponOrALevelBelowOneCostsNothing) {
  Forge f = makeForge();
  nsm->nowsave.coin = 100;
  weapon(3).force = 0;  // a hand-edited save: the price would be 0
  // The three cases need two different checks: -1 and 15 name no weapon, while 3 is a weapon whose
  // level is too low. A price of 0 is covered by any number of coins, so comparing coins with the
  // price would not stop it.
  for (int bad : {-1, 15, 3}) {
    f.upgrade->setPowerSword(bad);
    f.upgrade->addIntensify();
    EXPECT_EQ(nsm->nowsave.coin, 100) << bad;
  }
  EXPECT_EQ(weapon(3).force, 0);
  EXPECT_TRUE(tw.log().contains("letsIntensify"));
}

TEST_F(ForgeTest, ShowsPriceAndWhetherItIsAffordable) {
  Forge f = makeForge();
  nsm->nowsave.coin = 5;
  f.upgrade->setPowerSword(nsm->nowsave.nowsword);
  tw.advance(0.1);
  EXPECT_EQ(f.priceText->text, "10");
  EXPECT_EQ(f.picture->color, Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_FALSE(f.button->interactable);
  EXPECT_FALSE(f.effect->activeSelf());

  // 5 + 25 = 30 coins, and the upgrade below takes 10 of them.
  nsm->addCoin(25);  // coins arriving from elsewhere show within 0.05 s
  tw.advance(0.06);
  EXPECT_EQ(f.picture->color, Color(1, 1, 1, 1));
  EXPECT_TRUE(f.button->interactable);
  EXPECT_TRUE(f.effect->activeSelf());

  f.upgrade->addIntensify();
  tw.advance(0.06);
  EXPECT_EQ(f.priceText->text, "20");
  EXPECT_EQ(nsm->nowsave.coin, 20);
  EXPECT_TRUE(f.button->interactable);  // 20 coins buy the next level exactly
}

TEST_F(ForgeTest, LowerLevelGoesDownToOneAndGivesNoCoinsBack) {
  Forge f = makeForge();
  weapon(nsm->nowsave.nowsword).force = 2;
  nsm->nowsave.coin = 7;
  // The forge has not been opened with setPowerSword here, so lowering must act on the weapon in
  // use by default.
  f.upgrade->subIntensify();
  EXPECT_EQ(weapon(nsm->nowsave.nowsword).force, 1);
  f.upgrade->subIntensify();
  EXPECT_EQ(weapon(nsm->nowsave.nowsword).force, 1);
  EXPECT_EQ(nsm->nowsave.coin, 7);
  EXPECT_EQ(stored().swords[size_t(nsm->nowsave.nowsword)].force, 1);
}

TEST_F(ForgeTest, LevelLabelInEachLanguage) {
  Forge f = makeForge();
  f.upgrade->setPowerSword(3);
  weapon(3).force = 3;
  weapon(5).force = 7;
  // With showForge true the label reads the weapon on the forge, here 3, and index plays no part.
  // With false it reads weapon index, so 5 gives level 7. A language other than the two leaves the
  // text that makeLabel put there.
  struct Case {
    const char* language;
    bool showForge;
    int index;
    const char* expected;
  } cases[] = {
      {"English", true, 0, "LEVEL 3"},
      {"Chinese", true, 0, "等级 3"},
      {"English", false, 5, "LEVEL 7"},
      {"Chinese", false, 5, "等级 7"},
      {"French", true, 0, "scene text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Localization::of(tw.world()).setCurrentLanguage(c.language);
    showForce* label = makeLabel(f.upgrade, c.showForge, c.index);
    tw.step();
    EXPECT_EQ(label->text->text, c.expected);
    tw->destroy(label->gameObject());
  }
}

TEST_F(ForgeTest, LevelLabelFollowsAnUpgradeAndALanguageChangeWithinATenthOfASecond) {
  Forge f = makeForge();
  f.upgrade->setPowerSword(nsm->nowsave.nowsword);
  showForce* label = makeLabel(f.upgrade);
  tw.step();
  ASSERT_EQ(label->text->text, "LEVEL 1");
  nsm->nowsave.coin = 10;
  f.upgrade->addIntensify();
  tw.advance(0.1);
  EXPECT_EQ(label->text->text, "LEVEL 2");
  Localization::of(tw.world()).setCurrentLanguage("Chinese");
  tw.advance(0.1);
  EXPECT_EQ(label->text->text, "等级 2");
  // Weapon 2 is still at level 1 while the weapon in use is at 2, so the label can only show 1 by
  // following the forge's choice.
  f.upgrade->setPowerSword(2);  // the forge reopened for another weapon
  tw.advance(0.1);
  EXPECT_EQ(label->text->text, "等级 1");
}

// Holding the left control for one physics step from rest: the spin gained about local z.
float leftSpinInOneStep(testing::TestWorld& tw, swordManager* sm, CBGameController* steer) {
  sm->makeNewSwordToSave();
  Rigidbody* rb = sm->playingsword->getComponent<Rigidbody>();
  rb->setUseGravity(false);
  sm->moving = false;
  tw.step();
  // The step above may leave some spin, which would be added to the result and distort the ratio
  // between two measurements, so it is cleared right before the press.
  rb->setAngularVelocity({0, 0, 0});
  steer->LeftButtonDown();
  tw->tick(0.02f);
  steer->LeftButtonUp();
  // Read before the weapon is destroyed, because rb is one of its components.
  const float spin = rb->angularVelocity().z;
  tw->destroy(sm->playingsword.get());
  return spin;
}

TEST_F(ForgeTest, AnUpgradedWeaponSteersHarder) {
  Forge f = makeForge();
  const float before = leftSpinInOneStep(tw, sm, steer);
  ASSERT_GT(before, 0);
  nsm->nowsave.coin = 10 + 20 + 30 + 40 + 50 + 60 + 70 + 80 + 90 + 100;  // level 1 to 11
  f.upgrade->setPowerSword(nsm->nowsave.nowsword);
  for (int i = 0; i < 10; ++i) f.upgrade->addIntensify();
  ASSERT_EQ(nsm->getNowForce(), 11);
  ASSERT_EQ(nsm->nowsave.coin, 0);
  // The scene's upgrade control calls the steering's changeforce after each upgrade.
  ASSERT_TRUE(callMethod(*steer, "changeforce"));
  const float after = leftSpinInOneStep(tw, sm, steer);
  // Comparing a ratio lets the weapon's inertia and the step length cancel out, so the test
  // depends only on how much ten more levels strengthen the control: by a fifth.
  EXPECT_NEAR(after / before, 1.2f, 1e-3f);
}

TEST_F(ForgeTest, TheGameStateControllerPutsTheRightWeaponOnTheForge) {
  Forge f = makeForge();
  auto* gsm = manager->addComponent<gameStateManager>();
  // No frame is stepped in this test, so the calls below must take effect at once with just these
  // two references set.
  gsm->nsm = Ref<newSaveManager>(nsm);
  gsm->powerbu = Ref<letsIntensify>(f.upgrade);
  weapon(2).force = 4;
  gsm->powerIntSword(2);  // from the weapon list
  EXPECT_EQ(f.upgrade->powerSword, 2);
  EXPECT_EQ(f.upgrade->price, 40);
  gsm->powerNowSword();
  EXPECT_EQ(f.upgrade->powerSword, nsm->nowsave.nowsword);
  // Puts weapon 2 back on the forge first. Otherwise the checks after topower would pass even if
  // it did nothing.
  gsm->powerIntSword(2);
  gsm->topower();  // from the menu: the weapon in use flies to the forge
  EXPECT_EQ(f.upgrade->powerSword, nsm->nowsave.nowsword);
  EXPECT_EQ(f.upgrade->price, 10);
}

}  // namespace
}  // namespace heft::game
