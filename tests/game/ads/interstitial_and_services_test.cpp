// The interstitial on every third retry, the analytics start-up, and the second video-ad SDK's
// operations, which the game carries but never starts.

#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "game/flow/game_state_manager.h"
#include "tests/game/ads/ads_fixture.h"

namespace heft::game::adtest {
namespace {

// Retries counted since the process started: the 3rd, 6th and 9th ask for an interstitial, whether
// or not the earlier requests found one to show.
TEST_F(AdsTest, EveryThirdRetryAsksForAnInterstitialWhetherOrNotEarlierOnesShowed) {
  AdGame g(dataDir(), std::make_unique<ScriptedAdSdk>());
  GameObject* manager = g.find("GameManager");
  // The fixture's scene has no retry component, so it is added here and its ad reference wired by
  // hand to the scene's ADmanager.
  gameStateManager* flow = manager->addComponent<gameStateManager>();
  flow->ads = Ref<ADmanager>(manager->getComponent<ADmanager>());
  g.tw.step();
  // The counter is static and outlives each world, so retries made by an earlier test in the same
  // process would shift which ones ask.
  gameStateManager::againCounter() = 0;
  ScriptedAdSdk* sdk = g.scripted();
  std::vector<int> askedAt;
  for (int retry = 1; retry <= 9; ++retry) {
    sdk->interstitialReady = retry == 6;  // only the second request finds a video
    // The log keeps growing, so a request on this retry shows only as a rise over the count taken
    // just before it.
    const int asked = g.tw.log().count("qorv:ADmanager ShowIntersAd");
    flow->tryAgain();
    g.tw.step();
    if (g.tw.log().count("qorv:ADmanager ShowIntersAd") > asked) askedAt.push_back(retry);
  }
  EXPECT_EQ(askedAt, (std::vector<int>{3, 6, 9}));
  EXPECT_EQ(sdk->interstitialsShown.size(), 1u);
  // Retries 3 and 9 found nothing ready and logged it; retry 6 accounts for the single show above.
  EXPECT_EQ(g.tw.log().count("qorv:inters ad is not ready"), 2);
}

TEST_F(AdsTest, AnalyticsStartsWithTheConfiguredKeyAndChannel) {
  AdGame g(dataDir());
  Analytics& a = Analytics::of(g.world());
  EXPECT_TRUE(a.started());
  EXPECT_EQ(a.appKey(), config.analyticsAppKey);
  EXPECT_EQ(a.channel(), "Google Play");
  EXPECT_TRUE(g.tw.log().contains("qorv:current channel Google Play"));
}

TEST_F(AdsTest, TheGameNeverStartsTheSecondVideoSdk) {
  AdGame g(dataDir());
  g.tw.step(10);
  EXPECT_FALSE(Ads::of(g.world()).videoSdk().initialized());
  // The component is present in the scene, so the SDK staying down is not merely the result of a
  // missing client.
  EXPECT_NE(g.find("GameManager")->getComponent("VideoAdClient"), nullptr);
}

TEST_F(AdsTest, SecondSdkStartUpConfiguresThreeBannersAndPreloads) {
  AdGame g(dataDir());
  // The size must be set before VideoAdInit, because the banner rectangles expected below follow
  // from it.
  g.world().display().width = 1080;
  g.world().display().height = 2000;
  ADmanager* ads = g.find("GameManager")->getComponent<ADmanager>();
  ads->VideoAdInit();
  g.tw.step(3);
  VideoAdSdk& sdk = Ads::of(g.world()).videoSdk();
  EXPECT_TRUE(sdk.initialized());
  EXPECT_EQ(sdk.appId(), config.videoAdAppId);
  EXPECT_TRUE(sdk.gdprConsent());
  EXPECT_FALSE(sdk.ageRestricted());
  ASSERT_EQ(sdk.banners().size(), 3u);
  const int h = 246;  // 0.123 of the height
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const VideoAdBanner& b = sdk.banners()[size_t(i)];
    EXPECT_EQ(b.name, "banner" + std::to_string(i));
    EXPECT_EQ(b.type, 0);
    EXPECT_EQ(b.x, 0);
    EXPECT_EQ(b.width, 1080);
    EXPECT_EQ(b.height, h);
    // Banners stack upwards from the bottom edge without gaps: y is 1754, 1508 and 1262 for a
    // height of 2000.
    EXPECT_EQ(b.y, 2000 - (i + 1) * h);
    EXPECT_EQ(b.interval, 30);
  }
  // This platform's SDK has no ad scenes: the preload fails, and there is nothing to show.
  EXPECT_TRUE(g.tw.log().contains("qorv:VideoAdSdk PreloadAdFailedCallback : "));
  EXPECT_TRUE(ads->scenes.empty());
  ads->ShowAd();
  EXPECT_TRUE(g.tw.log().contains("no ad scene 0"));
}

TEST_F(AdsTest, SecondSdkScenesStepWithinTheListAndCannotShow) {
  AdGame g(dataDir());
  ADmanager* ads = g.find("GameManager")->getComponent<ADmanager>();
  // Preloading fails on this platform, so the success callback is called directly with a
  // comma-separated scene list.
  ads->PreloadAdSuccessCallback("scene1abc,s2xyz");
  EXPECT_EQ(ads->scenes, (std::vector<std::string>{"scene1abc", "s2xyz"}));
  // Each display name is the scene id's first four characters in parentheses.
  EXPECT_EQ(ads->sceneNames, (std::vector<std::string>{"(scen)", "(s2xy)"}));
  ads->LastScene();
  EXPECT_EQ(ads->sceneIndex, 0);
  ads->ShowAd();
  EXPECT_TRUE(g.tw.log().contains("qorv:VideoAdSdk Scene scene1abc could not to show"));
  // Two steps from index 0 in a list of two must stop at 1; wrapping round would give 0.
  ads->NextScene();
  ads->NextScene();
  EXPECT_EQ(ads->sceneIndex, 1);
  // The argument does not choose the scene: the message still names the one at sceneIndex.
  ads->ShowAd("ignored");
  EXPECT_TRUE(g.tw.log().contains("Scene s2xyz could not to show"));
}

TEST_F(AdsTest, SecondSdkLogAppendsToItsTextUntilItIsLong) {
  AdGame g(dataDir());
  ADmanager* ads = g.find("GameManager")->getComponent<ADmanager>();
  Text* field = g.find("ui")->addComponent<Text>();
  ads->logField = Ref<Text>(field);
  field->text = "start";
  ads->Log("one");
  EXPECT_EQ(field->text, "start\none");
  // At 101 characters the old text is replaced, not appended to, so no newline comes before the
  // new entry.
  field->text = std::string(101, 'x');
  ads->Log("two");
  EXPECT_EQ(field->text, "two");
  EXPECT_TRUE(g.tw.log().contains("qorv:VideoAdSdk two"));
}

}  // namespace
}  // namespace heft::game::adtest
