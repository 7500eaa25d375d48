// The rewarded videos as the player meets them: a watch-ad button pressed, the built-in network's
// video played to its end (or closed early, or missing), and what the reward grants.

#include "engine/ui/canvas_group.h"
#include "game/ads/ad_manager.h"
#include "game/ads/adgetcoins.h"
#include "game/ads/reward_ad_client.h"
#include "game/ui/ui_control.h"
#include "tests/game/ads/ads_fixture.h"

namespace heft::game::adtest {
namespace {

using Events = std::vector<std::string>;

// Each button's video watched to the end grants exactly its row of the reward table, in order:
// the coins fly before the 100 coins are added, the gift timer restarts after.
TEST_F(AdsTest, EachWatchedVideoGrantsExactlyItsReward) {
  struct Case {
    const char* button;
    std::vector<std::pair<std::string, int>> calls;  // stand-in call, coins above the start
    int coinsGained;
  } cases[] = {
      {"ui/start/giftButton", {{"ui/coinEffect:giftcoinfly", 0}, {"ui/start/giftButton/timer:thistime", 100}}, 100},
      {"ui/powerUp/getCoins", {{"ui/coinEffect:powergetcoinfly", 0}, {"ui/powerUp/getCoins/timer:thistime", 100}}, 100},
      {"ui/buy/watchAd", {{"ui/buy:getit", 0}}, 0},
      {"ui/dead/watchAd", {{"GameManager:startRevive", 0}}, 0},
      {"ui/pass/AD", {{"ui/coinEffect:passadfly", 0}}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    AdGame g(dataDir(std::string("d") + std::to_string(&c - cases)));
    ASSERT_TRUE(g.loaded);
    const int before = g.coins();
    g.press(c.button);
    g.tw.step(30);
    EXPECT_TRUE(g.network()->panel().visible) << "the video plays";
    EXPECT_TRUE(journal().empty()) << "nothing is granted while the video plays";
    g.tw.advance(1.5);  // the countdown's end, and the panel closing by itself
    EXPECT_FALSE(g.network()->panel().visible);
    std::vector<Granted> want;
    for (const auto& [what, above] : c.calls) want.push_back({what, before + above});
    EXPECT_EQ(journal(), want);
    EXPECT_EQ(g.coins(), before + c.coinsGained);
    EXPECT_FALSE(g.noAdShown());
    EXPECT_EQ(analyticsEvents(), (Events{"ad_open", "ad_given", "ad_close"}));
    // The coins are in the save file, not only in memory.
    newSaveManager* store = g.find("GameManager")->getComponent<newSaveManager>();
    store->loadsave();
    EXPECT_EQ(store->nowsave.coin, before + c.coinsGained);
  }
}

TEST_F(AdsTest, TheRewardPlacementsComeFromTheServicesFile) {
  AdGame g(dataDir());
  ASSERT_FALSE(config.placement("giftRewardPlacement").empty());
  g.press("ui/start/giftButton");
  g.tw.step(2);
  EXPECT_EQ(g.network()->panel().placement, config.placement("giftRewardPlacement"));
  g.tw.advance(1.6);
  g.press("ui/dead/watchAd");
  g.tw.step(2);
  EXPECT_EQ(g.network()->panel().placement, config.placement("reviveRewardPlacement"));
}

TEST_F(AdsTest, AnAbandonedVideoIsRecordedAndGrantsNothing) {
  AdGame g(dataDir());
  const int before = g.coins();
  g.press("ui/start/giftButton");
  g.tw.step(30);
  g.network()->pressClose();
  g.tw.advance(2);
  EXPECT_TRUE(journal().empty());
  EXPECT_EQ(g.coins(), before);
  EXPECT_EQ(analyticsEvents(), (Events{"ad_open", "ad_abandon", "ad_close"}));
  EXPECT_TRUE(g.tw.log().contains("qorv: actionForSdkRewardDidAbandon Callback at: " + config.placement("giftRewardPlacement")));
  // The next video is a new request: watched to the end, it grants once.
  g.press("ui/dead/watchAd");
  g.tw.advance(2);
  EXPECT_EQ(journal(), (std::vector<Granted>{{"GameManager:startRevive", before}}));
}

// With no fill, every watch-ad button shows the no-ad panel, and nothing is granted then or later.
TEST_F(AdsTest, WithNoVideoEveryButtonShowsTheNoAdPanelAndGrantsNothing) {
  AdGame g(dataDir(), nullptr, AdFill::None);
  const int before = g.coins();
  for (const WatchButton& b : kWatchButtons) {
    SCOPED_TRACE(b.entry);
    ASSERT_FALSE(g.noAdShown());
    g.press(b.path);
    g.tw.step(2);
    EXPECT_TRUE(g.noAdShown());
    EXPECT_FALSE(g.network()->panel().visible);
    g.find("ui/noad")->setActive(false);
  }
  g.tw.advance(12);  // past the network's next load try: still no fill, and the rewards were dropped
  EXPECT_TRUE(journal().empty());
  EXPECT_EQ(g.coins(), before);
  EXPECT_EQ(g.find("ui/pass/AD")->getComponent<CanvasGroup>()->alpha, 1.f);
  EXPECT_TRUE(analyticsEvents().empty());
  EXPECT_TRUE(g.tw.log().contains("qorv: actionForRewardLoadFail Callback at: rewarded, fail reason: no fill"));
}

// The death panel and the revive-point purchase freeze the game (time scale 0): the no-ad panel
// must still fade in over them, and its OK must still take it away, or it would cover them unseen.
TEST_F(AdsTest, TheNoAdPanelShowsAndClosesWhileTheGameIsFrozen) {
  AdGame g(dataDir(), nullptr, AdFill::None);
  g.world().time().timeScale = 0;
  g.press("ui/dead/watchAd");
  g.tw.advance(0.5);
  GameObject* noad = g.find("ui/noad");
  EXPECT_TRUE(noad->activeSelf());
  EXPECT_FLOAT_EQ(noad->getComponent<CanvasGroup>()->alpha, 1.f);
  g.find("GameManager")->getComponent<uiControl>()->noadout();
  g.tw.advance(0.5);
  EXPECT_FALSE(noad->activeSelf());
  EXPECT_FLOAT_EQ(noad->getComponent<CanvasGroup>()->alpha, 0.f);
}

TEST_F(AdsTest, ThePassPanelCoinVideoGreysItsButton) {
  AdGame g(dataDir());
  GameObject* ad = g.find("ui/pass/AD");
  EXPECT_TRUE(ad->getComponent<Button>()->isInteractable());
  g.press("ui/pass/AD");
  g.tw.step(10);
  EXPECT_TRUE(ad->getComponent<Button>()->isInteractable()) << "greyed only once the video was watched";
  g.tw.advance(1.5);
  EXPECT_FLOAT_EQ(ad->getComponent<CanvasGroup>()->alpha, adgetcoins::kWatchedAlpha);
  EXPECT_FALSE(ad->getComponent<Button>()->isInteractable());
}

TEST_F(AdsTest, ARewardWhoseSceneIsGoneGrantsNothing) {
  AdGame g(dataDir());
  g.press("ui/dead/watchAd");
  g.tw.step(10);
  // The scene goes away while the video plays (a reload); the network still reports the reward.
  g.world().destroy(g.find("GameManager"));
  g.world().destroy(g.find("ui"));
  g.tw.advance(1.5);
  EXPECT_TRUE(journal().empty());
  EXPECT_TRUE(g.tw.log().contains("a reward arrived after its scene was gone"));
  EXPECT_EQ(analyticsEvents(), (Events{"ad_open", "ad_given", "ad_close"}));
}

TEST_F(AdsTest, ARewardOfADestroyedWorldIsDroppedWithIt) {
  {
    AdGame g(dataDir("first"));
    g.press("ui/dead/watchAd");
    g.tw.step(5);
    EXPECT_TRUE(RewardAdClient::Instance().hasRewardAction());
  }
  EXPECT_EQ(RewardAdClient::Instance().world(), nullptr);
  EXPECT_FALSE(RewardAdClient::Instance().hasRewardAction());
  // A late event with no world: logged, nothing else.
  RewardAdClient::Instance().actionForSdkRewardDidGiven("late", "reward given");
  RewardAdClient::Instance().ShowIntersAd();
  EXPECT_TRUE(journal().empty());

  AdGame next(dataDir("second"));
  EXPECT_EQ(RewardAdClient::Instance().world(), &next.world());
  next.press("ui/start/giftButton");
  next.tw.advance(2);
  EXPECT_EQ(journal().size(), 2u) << "the new world's rewards work";
}

}  // namespace
}  // namespace heft::game::adtest
