// The ad client against an SDK driven by hand: how it starts the SDK, its log lines and analytics
// events for every SDK event, and which reward a reward-given event runs.

#include "game/ads/ad_manager.h"
#include "game/ads/reward_ad_client.h"
#include "tests/game/ads/ads_fixture.h"

namespace heft::game::adtest {
namespace {

using Events = std::vector<std::string>;

TEST_F(AdsTest, TheClientStartsTheSdkWithItsHandlersAndTheInterstitialPlacement) {
  AdGame g(dataDir(), std::make_unique<ScriptedAdSdk>());
  ScriptedAdSdk* sdk = g.scripted();
  // The scripted SDK's zone starts at -1 and changes only in initialize, which the client reaches
  // while the fixture loads the scene.
  EXPECT_EQ(sdk->initializedZone, RewardAdClient::kAccessZone);
  EXPECT_EQ(sdk->customerId(), RewardAdClient::kCustomerId);
  EXPECT_EQ(sdk->interstitialPlacement(), config.placement("interstitialPlacement"));
  const AdHandlers& h = sdk->handlers();
  // A handler left unset would lose its event silently, since fire() skips empty ones; hence all
  // twelve are checked here.
  for (const AdHandler* handler : {&h.rewardDidOpen, &h.rewardDidClick, &h.rewardDidClose, &h.rewardDidGiven,
                                   &h.rewardDidAbandon, &h.interstitialDidShow, &h.interstitialDidClick,
                                   &h.interstitialDidClose, &h.rewardLoadSuccess, &h.rewardLoadFail,
                                   &h.interstitialLoadSuccess, &h.interstitialLoadFail})
    EXPECT_TRUE(bool(*handler));
  // The status text is what the scripted initialize returned, so this also shows that the client
  // logs the SDK's answer.
  EXPECT_TRUE(g.tw.log().contains("qorv:RewardAdClient InitSdk status: scripted sdk up"));
}

// Every SDK event: its log line, and its analytics event in the file, in the order they came.
TEST_F(AdsTest, EverySdkEventIsLoggedAndTheAnalyticsFileHoldsItsEventsInOrder) {
  AdGame g(dataDir(), std::make_unique<ScriptedAdSdk>());
  struct Case {
    // A pointer to member lets one loop fire any handler through ScriptedAdSdk::fire.
    AdHandler AdHandlers::*handler;
    const char* line;
    const char* event;  // nullptr: none
  } cases[] = {
      {&AdHandlers::rewardLoadSuccess, "qorv: actionForRewardLoadSuccess Callback at: P7", nullptr},
      {&AdHandlers::rewardLoadFail, "qorv: actionForRewardLoadFail Callback at: P7, fail reason: why", nullptr},
      {&AdHandlers::interstitialLoadSuccess, "qorv: actionForIntersitialLoadSuccess Callback at: P7", nullptr},
      {&AdHandlers::interstitialLoadFail, "qorv: actionForIntersitialLoadFail Callback at: P7, fail reason: why", nullptr},
      {&AdHandlers::rewardDidOpen, "qorv: actionForSdkRewardDidOpen Callback at: P7", "ad_open"},
      {&AdHandlers::rewardDidClick, "qorv: actionForSdkRewardDidClick Callback at: P7", nullptr},
      {&AdHandlers::rewardDidGiven, "qorv: actionForSdkRewardDidGiven Callback at: P7", "ad_given"},
      {&AdHandlers::rewardDidAbandon, "qorv: actionForSdkRewardDidAbandon Callback at: P7", "ad_abandon"},
      {&AdHandlers::rewardDidClose, "qorv: actionForSdkRewardDidClose Callback at: P7", "ad_close"},
      {&AdHandlers::interstitialDidShow, "qorv: actionForInterstitialDidShow Callback at: P7", "inter_ad_show"},
      {&AdHandlers::interstitialDidClick, "qorv: actionForInterstitialDidClick Callback at: P7", "inter_ad_click"},
      {&AdHandlers::interstitialDidClose, "qorv: actionForInterstitialDidClose Callback at: P7", "inter_ad_close"},
  };
  Events want;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Every event gets the same message, but only the two load-fail lines are expected to carry it
    // as their reason.
    g.scripted()->fire(c.handler, "P7", "why");
    ASSERT_FALSE(g.tw.log().lines().empty());
    // The line must be the very last one logged, so a handler may log nothing after it, not even
    // for a reward-given event with no action waiting.
    EXPECT_EQ(g.tw.log().lines().back().text, c.line);
    if (c.event) want.push_back(c.event);
  }
  // The game has its own data directory, so the file holds just these seven events; the five cases
  // with a null event must add nothing.
  EXPECT_EQ(analyticsEvents(), want);
  EXPECT_TRUE(journal().empty()) << "a reward-given event before any video runs no reward";
}

// The client holds one reward action at a time, and a request that finds a ready video replaces
// it.
TEST_F(AdsTest, TwoRequestsInARowOnlyTheSecondRewardRuns) {
  AdGame g(dataDir(), std::make_unique<ScriptedAdSdk>());
  const int before = g.coins();
  g.press("ui/dead/watchAd");
  g.press("ui/start/giftButton");
  EXPECT_EQ(g.scripted()->rewardedShown,
            (Events{config.placement("reviveRewardPlacement"), config.placement("giftRewardPlacement")}));
  // The event names the revive placement, yet the gift reward runs: the stored action decides, not
  // the placement passed in.
  g.scripted()->fire(&AdHandlers::rewardDidGiven, config.placement("reviveRewardPlacement"), "reward given");
  // The coin flight is noted before the 100 coins are added and the gift timer after, so the
  // second entry reads 100 higher.
  const std::vector<Granted> gift{{"ui/coinEffect:giftcoinfly", before}, {"ui/start/giftButton/timer:thistime", before + 100}};
  EXPECT_EQ(journal(), gift);
  // The action is kept: a further reward-given event with no new request in between runs it again.
  journal().clear();
  g.scripted()->fire(&AdHandlers::rewardDidGiven, "", "reward given");
  EXPECT_EQ(journal().size(), 2u);
  // Each run of the gift action adds 100, so two events after one stored request give 200.
  EXPECT_EQ(g.coins(), before + 200);
}

TEST_F(AdsTest, ARequestWithNoVideoReadyKeepsThePreviousRewardAndShowsNothing) {
  AdGame g(dataDir(), std::make_unique<ScriptedAdSdk>());
  // This first request finds a video ready and stores the purchase reward, which the refused
  // request below must leave in place.
  g.press("ui/buy/watchAd");
  g.scripted()->rewardedReady = false;
  g.press("ui/dead/watchAd");
  g.tw.step(2);
  EXPECT_TRUE(g.noAdShown());
  EXPECT_EQ(g.scripted()->rewardedShown.size(), 1u) << "no show call without a ready video";
  g.scripted()->fire(&AdHandlers::rewardDidGiven, "", "reward given");
  EXPECT_EQ(journal(), (std::vector<Granted>{{"ui/buy:getit", g.coins()}})) << "the first request's reward, not the refused one";
}

TEST_F(AdsTest, TheInterstitialShowsOnlyWhenReady) {
  AdGame g(dataDir(), std::make_unique<ScriptedAdSdk>());
  ADmanager* ads = g.find("GameManager")->getComponent<ADmanager>();
  g.scripted()->interstitialReady = false;
  ads->ShowIntersAd();
  EXPECT_TRUE(g.scripted()->interstitialsShown.empty());
  EXPECT_TRUE(g.tw.log().contains("qorv:inters ad is not ready"));
  g.scripted()->interstitialReady = true;
  ads->ShowIntersAd();
  // The scripted SDK reports ready only for the placement it was configured with, so this also
  // proves that the client asks about the right one.
  EXPECT_EQ(g.scripted()->interstitialsShown, (Events{config.placement("interstitialPlacement")}));
  // The request line is logged whether or not a video is ready, which is what lets the retry test
  // count requests that showed nothing.
  EXPECT_EQ(g.tw.log().count("qorv:ADmanager ShowIntersAd"), 2);
}

}  // namespace
}  // namespace heft::game::adtest
