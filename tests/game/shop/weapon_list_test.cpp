// The weapon list's controls: buying (exactly the price, one coin short, already owned), the
// affordability look following the coins, selecting and the frames within 0.2 s, and the forge
// control appearing once the weapon is owned.

#include "tests/game/shop/shop_fixture.h"

namespace heft::game {
namespace {

class WeaponListTest : public ShopFixture {};

constexpr Color kGray{0.5f, 0.5f, 0.5f, 1};
constexpr Color kWhite{1, 1, 1, 1};

TEST_F(WeaponListTest, BuyingWithExactlyThePriceLeavesNoCoinsAndUnlocks) {
  nsm->nowsave.coin = 300;
  Entry e = makeEntry(2, 300);
  tw.step();
  EXPECT_EQ(e.picture->color, Color(1, 1, 1, 0.5f));
  EXPECT_TRUE(e.buyButton->interactable);

  e.buy->buyit();
  EXPECT_EQ(nsm->nowsave.coin, 0);
  EXPECT_TRUE(nsm->getIfUnlock(2));
  EXPECT_FALSE(e.buy->gameObject()->activeSelf());
  EXPECT_FALSE(e.lock->gameObject()->activeSelf());
  EXPECT_EQ(e.picture->color, kWhite);
  const newSave s = stored();
  EXPECT_EQ(s.coin, 0);
  EXPECT_TRUE(s.swords[2].unlock);
}

TEST_F(WeaponListTest, OneCoinShortBuysNothingAndTheControlIsGreyed) {
  nsm->nowsave.coin = 299;
  Entry e = makeEntry(2, 300);
  tw.step();
  EXPECT_FALSE(e.buyButton->interactable);
  EXPECT_EQ(e.coinIcon->color, kGray);
  EXPECT_EQ(e.buyFrame->color, kGray);
  tw.advance(0.35);
  EXPECT_NEAR(e.priceText->color.a, 0.3f, 1e-3f);

  e.buy->buyit();  // fired by code anyway: refused
  EXPECT_EQ(nsm->nowsave.coin, 299);
  EXPECT_FALSE(nsm->getIfUnlock(2));
  EXPECT_TRUE(e.buy->gameObject()->activeSelf());
  EXPECT_TRUE(e.lock->gameObject()->activeSelf());
  EXPECT_FALSE(stored().swords[2].unlock);

  nsm->addCoin(1);  // a coin from elsewhere: the control wakes within 0.3 s
  tw.advance(0.3);
  EXPECT_TRUE(e.buyButton->interactable);
  EXPECT_EQ(e.coinIcon->color, kWhite);
  tw.advance(0.35);
  EXPECT_NEAR(e.priceText->color.a, 1.f, 1e-3f);
}

TEST_F(WeaponListTest, AnOwnedWeaponShowsNoBuyControlOrLock) {
  Entry e = makeEntry(0, 100);  // owned in a new record
  tw.step();
  EXPECT_FALSE(e.buy->gameObject()->activeSelf());
  EXPECT_FALSE(e.lock->gameObject()->activeSelf());
  EXPECT_EQ(e.picture->color, kWhite);
}

TEST_F(WeaponListTest, SelectingShowsTheFramesWithinAFifthOfASecond) {
  ASSERT_EQ(nsm->nowsave.nowsword, 4);
  Entry salami = makeEntry(4, 0), sword = makeEntry(0, 0);
  tw.step();
  // At first run: the weapon in use is marked, the other owned one left as the scene has it.
  EXPECT_EQ(salami.useGroup->alpha, 1);
  EXPECT_EQ(salami.useFrame->sprite, "selectable.png");
  EXPECT_EQ(salami.useImage->color, Color(0.7f, 0.2f, 0.1f, 1));
  EXPECT_FALSE(salami.useButton->interactable);
  EXPECT_EQ(sword.useFrame->sprite, "scene frame");

  tw.advance(0.2);
  EXPECT_EQ(salami.useFrame->sprite, "in_use.png");
  EXPECT_EQ(sword.useFrame->sprite, "selectable.png");
  EXPECT_TRUE(sword.useButton->interactable);

  sword.use->selectIt();
  EXPECT_EQ(nsm->nowsave.nowsword, 0);
  EXPECT_EQ(stored().nowsword, 0);
  tw.advance(0.2);
  EXPECT_EQ(sword.useFrame->sprite, "in_use.png");
  EXPECT_EQ(sword.useImage->color, Color(0.8f, 0.4f, 0.6f, 1));
  EXPECT_FALSE(sword.useButton->interactable);
  EXPECT_EQ(salami.useFrame->sprite, "selectable.png");
  EXPECT_EQ(salami.useImage->color, kWhite);
  EXPECT_EQ(salami.useGroup->alpha, 1);
  EXPECT_TRUE(salami.useButton->interactable);
}

TEST_F(WeaponListTest, AnUnownedWeaponCannotBeSelectedUntilBought) {
  Entry e = makeEntry(3, 50);
  tw.step();
  EXPECT_EQ(e.useGroup->alpha, 0);
  EXPECT_FALSE(e.useButton->interactable);
  EXPECT_EQ(e.forgeGroup->alpha, 0);
  EXPECT_FALSE(e.forgeButton->interactable);
  EXPECT_FALSE(e.forgeEffect->activeSelf());

  e.use->selectIt();  // fired by code anyway: the weapon stays unplayable
  EXPECT_EQ(nsm->nowsave.nowsword, 4);
  tw.advance(0.3);
  EXPECT_EQ(e.useGroup->alpha, 0);

  nsm->nowsave.coin = 50;
  e.buy->buyit();
  tw.advance(0.2);
  EXPECT_EQ(e.useGroup->alpha, 1);
  EXPECT_TRUE(e.useButton->interactable);
  EXPECT_EQ(e.useFrame->sprite, "selectable.png");
  EXPECT_EQ(e.forgeGroup->alpha, 1);
  EXPECT_TRUE(e.forgeButton->interactable);
  EXPECT_TRUE(e.forgeEffect->activeSelf());

  e.use->selectIt();
  EXPECT_EQ(nsm->nowsave.nowsword, 3);
}

TEST_F(WeaponListTest, ForgeControlOfAnOwnedWeaponIsShownAtOnce) {
  Entry e = makeEntry(0, 0);
  tw.step();
  EXPECT_EQ(e.forgeGroup->alpha, 1);
  EXPECT_TRUE(e.forgeButton->interactable);
  EXPECT_TRUE(e.forgeEffect->activeSelf());
}

}  // namespace
}  // namespace heft::game
