// Buying a revive point: paying exactly the price, not being able to pay, the video's reward, and
// the lit look and restart point that follow.

#include "tests/game/checkpoints/checkpoint_fixture.h"

namespace heft::game {
namespace {

// These tests call the purchase panel's component directly, with the fixture's price of 50, and
// read the outcome from the save store, the campfire and the save file. The pay control follows
// the coins in the panel's frame work, so a step has to run between changing the coins and reading
// the control.
class BuyRevivePoint : public CheckpointFixture {
 protected:
  bool payControlLive() const { return buy->buyButton->getComponent<Button>()->interactable; }
};

TEST_F(BuyRevivePoint, PayControlShowsWhetherThePriceCanBePaid) {
  buyPanel->setActive(true);
  // 49, 50 and 51 sit around the price of 50, and the closing 49 checks that the control goes dead
  // again after having been live.
  const struct {
    int coins;
    bool canPay;
  } cases[] = {{0, false}, {49, false}, {50, true}, {51, true}, {49, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.coins) + " coins");
    nsm->nowsave.coin = c.coins;
    tw.step();
    EXPECT_EQ(payControlLive(), c.canPay);
    EXPECT_EQ(buy->buyImage->color, c.canPay ? Color(1, 1, 1, 1) : buyRevivePoint::kCannotPay);
  }
}

TEST_F(BuyRevivePoint, PayingExactlyThePriceOpensThePointLeavesNothingAndGreysTheControl) {
  GameObject* fire = campfire(0, 2, {0, 0, 0});
  nsm->addCoin(50);
  buy->pointIndex = 2;
  buyPanel->setActive(true);
  tw.step();
  ASSERT_TRUE(payControlLive());
  ASSERT_EQ(materialOf(fire, "SF_Prop_Firepit_02"), "darkmatel");

  buy->buyhere();
  EXPECT_EQ(nsm->nowsave.coin, 0);
  EXPECT_TRUE(nsm->getRevivePoint(0, 2));
  EXPECT_EQ(nsm->nowsave.reviveInLevel[0], 2);
  EXPECT_EQ(nsm->nowsave.nowrevivePoint, 2) << "a later restart begins at the bought point";
  EXPECT_TRUE(fire->findChild("pp")->activeSelf()) << "its fire burns at once";
  tw.step();
  EXPECT_FALSE(payControlLive()) << "nothing left to pay with";
  EXPECT_EQ(buy->buyImage->color, buyRevivePoint::kCannotPay);
  // The fire object is already on after buyhere, but the materials change at the point's own
  // periodic check, so they are read only after 0.2 s.
  tw.advance(0.2);
  EXPECT_EQ(materialOf(fire, "SF_Prop_Firepit_02"), "matel") << "lit within 0.2 s";
  EXPECT_EQ(materialOf(fire, "SF_Prop_Firepit_02_1"), "trunk3");

  // Loading replaces the record in memory with the file's, so the checks below prove that the
  // purchase was written.
  nsm->loadsave();
  EXPECT_EQ(nsm->nowsave.coin, 0) << "all of it is in the file";
  EXPECT_TRUE(nsm->getRevivePoint(0, 2));
  EXPECT_EQ(nsm->nowsave.nowrevivePoint, 2);
}

TEST_F(BuyRevivePoint, OneCoinShortChangesNothing) {
  GameObject* fire = campfire(0, 1, {0, 0, 0});
  nsm->addCoin(49);
  buy->pointIndex = 1;
  tw.step();
  const newSave before = nsm->nowsave;
  const std::string file = saveFileBytes();
  // Called directly, past the pay control, so the refusal has to come from buyhere itself.
  buy->buyhere();
  // Longer than the 0.2 s a point may take to light, so a late change of look would show.
  tw.advance(0.3);
  EXPECT_EQ(nsm->nowsave, before);
  EXPECT_EQ(saveFileBytes(), file);
  EXPECT_FALSE(fire->findChild("pp")->activeSelf());
  EXPECT_EQ(materialOf(fire, "SF_Prop_Firepit_02"), "darkmatel");
}

TEST_F(BuyRevivePoint, TheVideoRewardOpensThePointWithoutPaying) {
  GameObject* fire = campfire(0, 1, {0, 0, 0});
  // 20 coins are below the price, so the point cannot have been opened by paying.
  nsm->addCoin(20);
  tw.step();
  buy->comeonBuyRevive(1);
  callMethod(*buy, "getit");
  EXPECT_EQ(nsm->nowsave.coin, 20);
  EXPECT_TRUE(nsm->getRevivePoint(0, 1));
  EXPECT_EQ(nsm->nowsave.nowrevivePoint, 1);
  EXPECT_TRUE(fire->findChild("pp")->activeSelf());
}

TEST_F(BuyRevivePoint, BoughtThroughAContactThenTouchedAgainIsRecordedWithoutAnOffer) {
  campfire(0, 1, {0, 0, 0});
  makeWeapon({0, 1.2f, 0});
  nsm->addCoin(80);
  tw.step();
  ASSERT_TRUE(dropWeaponAt({0, 1.2f, 0}, [&] { return buy->pointIndex == 1; }));
  buy->buyhere();
  EXPECT_EQ(nsm->nowsave.coin, 30);
  const int offers = tw.log().count("buyyy");
  // Moves the restart point off 1; otherwise the next drop's condition would already hold before
  // the weapon touched anything.
  nsm->changeRevive(0);
  ASSERT_TRUE(dropWeaponAt({0, 1.2f, 0}, [&] { return nsm->nowsave.nowrevivePoint == 1; }));
  EXPECT_EQ(tw.log().count("buyyy"), offers) << "no second offer";
  EXPECT_EQ(nsm->nowsave.coin, 30);
}

TEST_F(BuyRevivePoint, SlidingThePanelAwayMovesItUp) {
  buyPanel->setActive(true);
  buy->outBuyRevive();
  tw.advance(0.25);
  EXPECT_FLOAT_EQ(buyPanel->transform()->localPosition().y, 3000.f);
}

}  // namespace
}  // namespace heft::game
