// Coins and stars in a level copy, taken through real trigger contacts with a body on layer 10.

#include "engine/ui/text.h"
#include "game/rewards/coin_counter.h"
#include "tests/game/rewards/rewards_fixture.h"

namespace heft::game {
namespace {

class PickupsTest : public RewardsFixture {};

TEST_F(PickupsTest, ThreeCoinsPayThreeAndTheCounterShowsItWithinAFifthOfASecond) {
  buildGame();
  GameObject* counter = tw->createObject("coins");
  auto* text = counter->addComponent<Text>();
  counter->addComponent<showcoin>()->nsm = Ref<newSaveManager>(nsm);
  GameObject* w = makeWeapon();
  tw.step();
  ASSERT_EQ(nsm->nowsave.coin, 0);
  ASSERT_EQ(countNamed("coin"), 3);

  sweep(w, 2, 5.5f);
  EXPECT_EQ(nsm->nowsave.coin, 3);
  EXPECT_EQ(countNamed("coin"), 0);
  // Each coin leaves its burst where it was; the bursts go by themselves.
  EXPECT_EQ(countNamed("coinBurst"), 3);
  bool shown = false;
  for (int frame = 0; frame < 10 && !shown; ++frame) {  // 10 frames of 0.02 s
    tw.step();
    shown = text->text == "3";
  }
  EXPECT_TRUE(shown) << "counter shows '" << text->text << "'";
  EXPECT_GT(counter->transform()->localScale().x, 1.05f) << "the counter pops when it changes";
  tw.advance(2.1);
  EXPECT_EQ(countNamed("coinBurst"), 0);
  EXPECT_FLOAT_EQ(counter->transform()->localScale().x, 1.f);
  // Every pick-up is on disk at once.
  newSaveManager* again = tw->createObject("reader")->addComponent<newSaveManager>();
  EXPECT_EQ(again->nowsave.coin, 3);
}

/// Notes, at its update (after the frame's physics steps and their contact events), how often the
/// store has written the save file and whether a write still waits.
class WriteWatch : public Behaviour {
 public:
  newSaveManager* store = nullptr;
  int writesAtUpdate = -1;
  bool pendingAtUpdate = false;
  void update() override {
    writesAtUpdate = store->fileWrites();
    pendingAtUpdate = store->writePending();
  }
};

TEST_F(PickupsTest, CoinsTakenInOneFrameAreWrittenOnceAtTheEndOfThatFrame) {
  buildGame();
  // Three parts one unit apart: moved to x = 3 they enter the three coins in the same step.
  GameObject* w = makeWeapon(10, {0.f, 1.f, 2.f});
  auto* watch = tw->createObject("watch")->addComponent<WriteWatch>();
  watch->store = nsm;
  tw.step();
  ASSERT_EQ(countNamed("coin"), 3);
  const int before = nsm->fileWrites();
  moveWeapon(w, 3, 1);
  EXPECT_EQ(nsm->nowsave.coin, 3);
  EXPECT_EQ(countNamed("coin"), 0) << "all three were taken in that one frame";
  EXPECT_EQ(watch->writesAtUpdate, before) << "no write inside the physics step";
  EXPECT_TRUE(watch->pendingAtUpdate);
  EXPECT_EQ(nsm->fileWrites(), before + 1) << "one write for the frame's three coins";
  EXPECT_FALSE(nsm->writePending());
  // The file holds them as soon as the frame is over.
  newSaveManager* again = tw->createObject("reader")->addComponent<newSaveManager>();
  EXPECT_EQ(again->nowsave.coin, 3);
  // A frame without a pick-up writes nothing.
  tw.step();
  EXPECT_EQ(nsm->fileWrites(), before + 1);
}

TEST_F(PickupsTest, ACoinAndTheStarTakenInOneFrameAreWrittenOnce) {
  buildGame();
  // Parts at 0, 1, 2 and 5, moved to x = 3: the three coins (3, 4, 5) and the star (8) in one step.
  GameObject* w = makeWeapon(10, {0.f, 1.f, 2.f, 5.f});
  auto* watch = tw->createObject("watch")->addComponent<WriteWatch>();
  watch->store = nsm;
  tw.step();
  const int before = nsm->fileWrites();
  moveWeapon(w, 3, 1);
  EXPECT_EQ(nsm->nowsave.coin, 3);
  EXPECT_EQ(nsm->nowsave.star, 1);
  EXPECT_EQ(watch->writesAtUpdate, before) << "no write inside the physics step";
  EXPECT_EQ(nsm->fileWrites(), before + 1) << "one write for the frame's coins and star";
  newSaveManager* again = tw->createObject("reader")->addComponent<newSaveManager>();
  EXPECT_EQ(again->nowsave.star, 1);
  EXPECT_EQ(again->nowsave.coin, 3);
}

TEST_F(PickupsTest, ACoinChangeStillWaitingIsWrittenWhenTheStoreGoes) {
  buildGame();
  // Between frames the change is written at once; in a frame it waits for the frame's end, and a
  // store destroyed before then (a scene switch) writes it as it goes.
  const int before = nsm->fileWrites();
  nsm->addCoinAtFrameEnd(2);
  EXPECT_EQ(nsm->fileWrites(), before + 1);
  EXPECT_FALSE(nsm->writePending());
  struct Drop : public Behaviour {
    newSaveManager* store = nullptr;
    void update() override {
      if (!store) return;
      store->addCoinAtFrameEnd(5);
      world().destroy(store->gameObject());
      store = nullptr;
    }
  };
  tw->createObject("drop")->addComponent<Drop>()->store = nsm;
  tw.step();
  newSaveManager* again = tw->createObject("reader")->addComponent<newSaveManager>();
  EXPECT_EQ(again->nowsave.coin, 7);
}

TEST_F(PickupsTest, OnlyTheWeaponLayerTakesThemAndAManyPartWeaponPaysOnce) {
  buildGame();
  struct Case {
    int layer;
    std::initializer_list<float> parts;
    int coins;
    int star;
  };
  // A weapon whose two colliders enter a coin in the same step; a reviving weapon (layer 12); a
  // level object.
  for (const Case& c : {Case{10, {0.f, 0.05f}, 3, 1}, Case{12, {0.f}, 0, 0}, Case{0, {0.f}, 0, 0}}) {
    SCOPED_TRACE("layer " + std::to_string(c.layer));
    nsm->creatNewSave();
    gsm->tryAgain();
    GameObject* w = makeWeapon(c.layer, c.parts);
    tw.step();
    // Straight onto each coin and the star, so that every part of the weapon enters in one step.
    for (float x : {3.f, 4.f, 5.f, 8.f}) moveWeapon(w, x);
    EXPECT_EQ(nsm->nowsave.coin, c.coins);
    EXPECT_EQ(nsm->nowsave.star, c.star);
    EXPECT_EQ(countNamed("coin"), 3 - c.coins);
    tw->destroy(w);
  }
}

TEST_F(PickupsTest, CoinsPayAgainAfterAReloadStarsOnlyOnce) {
  buildGame();
  GameObject* w = makeWeapon();
  tw.step();
  sweep(w, 2, 9);
  ASSERT_EQ(nsm->nowsave.coin, 3);
  ASSERT_TRUE(nsm->ifstar(0, 0));
  ASSERT_EQ(nsm->nowsave.star, 1);
  EXPECT_EQ(countNamed("coinBurst"), 4) << "three coins and the star leave their bursts";

  // A fresh copy of the level: every coin and the star are back.
  gsm->tryAgain();
  moveWeapon(w, -20);
  EXPECT_EQ(countNamed("coin"), 3);
  EXPECT_EQ(countNamed("star"), 1);
  sweep(w, 2, 9);
  EXPECT_EQ(nsm->nowsave.coin, 6);
  EXPECT_EQ(countNamed("star"), 0) << "a star collected before is still removed when touched";
  EXPECT_EQ(nsm->nowsave.star, 1);
  int collected = 0;
  for (uint8_t cell : nsm->nowsave.starsaves.cells) collected += cell;
  EXPECT_EQ(collected, 1);
}

TEST_F(PickupsTest, AStarOfAnotherLevelIsRecordedUnderItsOwnLevelAndIndex) {
  buildGame();
  nsm->changeLevel(2);  // level 2's star has index 2
  gsm->tryAgain();
  GameObject* w = makeWeapon();
  tw.step();
  sweep(w, 6, 9);
  EXPECT_TRUE(nsm->ifstar(2, 2));
  EXPECT_FALSE(nsm->ifstar(0, 0));
  EXPECT_EQ(nsm->nowsave.star, 1);
  newSaveManager* again = tw->createObject("reader")->addComponent<newSaveManager>();
  EXPECT_TRUE(again->ifstar(2, 2));
  EXPECT_EQ(again->nowsave.star, 1);
}

}  // namespace
}  // namespace heft::game
