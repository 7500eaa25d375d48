// The ad layer as the game uses it: handlers registered, the SDK started, videos shown. The
// local network's events must come on the main thread in a frame after the call that caused them,
// in the order the game relies on: open, given, close for a video watched to the end; abandon,
// close for one closed early; nothing at all without fill.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/storage.h"
#include "engine/platform/ads.h"
#include "engine/platform/analytics.h"
#include "engine/platform/platform.h"
#include "tests/support/temp_dir.h"

namespace heft {
namespace {

// Drives the ad SDK through a World ticked by hand in steps of a tenth of a second. Calls such as
// showRewardedVideo and pressClose change the panel at once, while the handlers run in a later
// tick, so the tests check the panel first, tick, and then compare the recorded events. AdsTest
// installs a LocalAdNetwork with known settings and logs what handlers and presenter are told; the
// last two tests build their own World and use the SDKs that Ads supplies.
constexpr float kFrame = 0.1f;
const std::string kInterstitial = "BZgoNl7hU0kPWP";

/// Runs an action from its first update (as a button handler would).
struct CallOnce : Behaviour {
  // Empty until a test sets it; update does nothing while it is empty.
  std::function<void()> action;
  void update() override {
    // exchange empties the member before the call, so the action can't run again in later frames,
    // even if it ticks or throws.
    if (action) std::exchange(action, nullptr)();
  }
};

/// Records what the panel presenter is told.
struct PresenterLog : AdPanelPresenter {
  std::vector<std::string> calls;
  void panelShown(const AdPanel& p) override { calls.push_back("shown " + std::to_string(p.secondsShown)); }
  void panelChanged(const AdPanel& p) override {
    // At the end of the countdown this logs "finished" in place of a count, so "count 0" doesn't
    // appear in the expected lists.
    calls.push_back(p.finished ? std::string("finished") : "count " + std::to_string(p.secondsShown));
  }
  void panelHidden() override { calls.push_back("hidden"); }
};

class AdsTest : public ::testing::Test {
 protected:
  // Tests that need another fill call start again. That replaces the network before any tick, so
  // results of the first one don't reach the event list.
  void SetUp() override { start(AdFill::Fill); }

  /// Starts the SDK the way the game's ad client does, recording every event with its frame.
  void start(AdFill fill, uint32_t seed = 1) {
    LocalAdNetwork::Settings s;
    s.fill = fill;
    s.seed = seed;
    // Short enough for the no-fill test to see a second attempt within 2.5 seconds in all.
    s.retrySeconds = 2;
    ads.setSdk(std::make_unique<LocalAdNetwork>(s));
    // setSdk has taken over the new network, so net has to be fetched again on every start; it is
    // a plain pointer to an object owned elsewhere.
    net = ads.localNetwork();
    net->setPresenter(&presenter);
    AdSdk& sdk = ads.sdk();
    // Makes a handler that stores "name placement" and the current frame number. The name is kept
    // as a pointer, which is fine for the string literals passed here but not for a temporary
    // string's characters.
    auto rec = [this](const char* name) {
      return [this, name](const std::string& placement, const std::string&) {
        events.push_back(std::string(name) + " " + placement);
        frames.push_back(world.time().frameCount);
      };
    };
    sdk.setRewardDidOpenHandler(rec("open"));
    sdk.setRewardDidClickHandler(rec("click"));
    sdk.setRewardDidCloseHandler(rec("close"));
    sdk.setRewardDidGivenHandler(rec("given"));
    sdk.setRewardDidAbandonHandler(rec("abandon"));
    sdk.setInterstitialDidClickHandler(rec("inter_click"));
    sdk.setInterstitialDidCloseHandler(rec("inter_close"));
    sdk.setInterstitialDidShowHandler(rec("inter_show"));
    sdk.setCustomerId("localsdk1");
    EXPECT_NE(sdk.initialize(2).find("ready"), std::string::npos);
    // Load callbacks are set after initialize and still receive the first results, because those
    // wait for the next tick.
    sdk.setRewardedVideoLoadCallbacks(rec("load_ok"), rec("load_fail"));
    sdk.setInterstitialLoadCallbacks(kInterstitial, rec("inter_load_ok"), rec("inter_load_fail"));
    EXPECT_TRUE(events.empty()) << "nothing is reported inside the start-up calls";
  }
  void run(double seconds) {
    // Rounding matters: 4.7 / 0.1f is just under 47, since 0.1f is slightly more than a tenth, and
    // cutting it off would lose a frame.
    for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) world.tick(kFrame);
  }
  /// Events recorded from index `from` on, as one string; load results only if asked.
  std::string since(size_t from, bool withLoads = false) const {
    std::string s;
    for (size_t i = from; i < events.size(); ++i)
      if (withLoads || events[i].find("load_") == std::string::npos) s += (s.empty() ? "" : ", ") + events[i];
    return s;
  }

  // Declared before ads, whose initialiser needs a live World.
  World world;
  Ads& ads = Ads::of(world);
  LocalAdNetwork* net = nullptr;
  PresenterLog presenter;
  std::vector<std::string> events;
  // Runs parallel to events, so frames[i] is the frame of events[i], as long as both are cleared
  // together and the handlers come from start.
  std::vector<uint64_t> frames;
};

TEST_F(AdsTest, VideosAreReadyOnceLoadedAndNotWhileOneIsShowing) {
  EXPECT_FALSE(ads.sdk().isRewardedVideoReady()) << "loading takes a frame";
  world.tick(kFrame);
  // Both loads finish in the same tick, the rewarded video first.
  EXPECT_EQ(since(0, true), "load_ok rewarded, inter_load_ok " + kInterstitial);
  EXPECT_TRUE(ads.sdk().isRewardedVideoReady());
  EXPECT_TRUE(ads.sdk().isInterstitialReady(kInterstitial));
  EXPECT_FALSE(ads.sdk().isInterstitialReady("OtherPlacemen1")) << "only the placement it loaded for";
  ads.sdk().showRewardedVideo("Qkv0MXkQEoSf1c");
  EXPECT_FALSE(ads.sdk().isRewardedVideoReady());
  EXPECT_FALSE(ads.sdk().isInterstitialReady(kInterstitial)) << "one panel at a time";
}

TEST_F(AdsTest, AVideoWatchedToTheEndReportsGivenThenCloseInLaterFrames) {
  world.time().timeScale = 0;  // the game is frozen on the death panel; the video still runs
  world.tick(kFrame);
  events.clear();
  frames.clear();
  // The game asks from a button handler, inside a frame.
  uint64_t shownIn = 0;
  // The new object gets its first update in the next tick, so the show call happens inside a
  // running frame.
  auto* caller = world.createObject("button")->addComponent<CallOnce>();
  caller->action = [&] {
    shownIn = world.time().frameCount;
    ads.sdk().showRewardedVideo("Qkv0MXkQEoSf1c");
    EXPECT_TRUE(events.empty()) << "never inside the show call";
    EXPECT_TRUE(net->panel().visible);
    EXPECT_EQ(net->panel().secondsShown, 5);
    EXPECT_EQ(net->panel().placement, "Qkv0MXkQEoSf1c");
  };
  // The button asks for the video during this tick. The events stay empty even at its end, which
  // shows that delivery isn't merely put off to later in the same frame.
  world.tick(kFrame);
  EXPECT_TRUE(events.empty());
  world.tick(kFrame);
  EXPECT_EQ(since(0), "open Qkv0MXkQEoSf1c");
  EXPECT_EQ(frames[0], shownIn + 1);
  // One tick has passed since the show, and 47 more make 48, or 4.8 of the 5 seconds. The two
  // ticks of the next run bring it to 50 and the reward.
  run(4.7);
  EXPECT_EQ(events.size(), 1u) << "no reward before the countdown ends";
  run(0.2);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1], "given Qkv0MXkQEoSf1c");
  EXPECT_TRUE(net->panel().visible) << "the panel lingers a moment after the reward";
  EXPECT_TRUE(net->panel().finished);
  run(1.0);
  EXPECT_EQ(since(0), "open Qkv0MXkQEoSf1c, given Qkv0MXkQEoSf1c, close Qkv0MXkQEoSf1c");
  EXPECT_GT(frames[2], frames[1]) << "close comes in a later frame than given";
  EXPECT_FALSE(net->panel().visible);
  // The presenter hears of a change once per whole second, not once per frame, though about fifty
  // frames went by.
  EXPECT_EQ(presenter.calls,
            (std::vector<std::string>{"shown 5", "count 4", "count 3", "count 2", "count 1", "finished", "hidden"}));
  // One more tick after the close is enough for the replacement video.
  world.tick(kFrame);
  EXPECT_TRUE(ads.sdk().isRewardedVideoReady()) << "the next video has loaded";
}

TEST_F(AdsTest, ClosingBeforeTheEndReportsAbandonThenCloseAndNoReward) {
  world.tick(kFrame);
  events.clear();
  ads.sdk().showRewardedVideo("F6mfHnEHIjPyg2");
  run(2.0);
  const size_t before = events.size();
  // The panel disappears during the press; abandon and close are queued for the next tick.
  net->pressClose();
  EXPECT_EQ(events.size(), before) << "nothing inside the press";
  EXPECT_FALSE(net->panel().visible);
  world.tick(kFrame);
  EXPECT_EQ(since(0), "open F6mfHnEHIjPyg2, abandon F6mfHnEHIjPyg2, close F6mfHnEHIjPyg2");
  // Ten seconds is well past the five of the countdown, so a timer still running after the early
  // close would show up as a reward.
  run(10);
  EXPECT_EQ(since(0).find("given"), std::string::npos);
}

TEST_F(AdsTest, ClosingDuringTheLingerAfterTheRewardIsAPlainClose) {
  world.tick(kFrame);
  events.clear();
  ads.sdk().showRewardedVideo("F6mfHnEHIjPyg2");
  // 5.05 / 0.1f falls just under 50.5 and rounds to 50 ticks, which is five seconds: the countdown
  // is over and the panel has not yet closed itself.
  run(5.05);
  ASSERT_TRUE(net->panel().finished);
  net->pressClose();
  world.tick(kFrame);
  EXPECT_EQ(since(0), "open F6mfHnEHIjPyg2, given F6mfHnEHIjPyg2, close F6mfHnEHIjPyg2");
  // Longer than the linger, which the full-length test sees end within one second, so a leftover
  // timer would report a second close here.
  run(2);
  EXPECT_EQ(since(0), "open F6mfHnEHIjPyg2, given F6mfHnEHIjPyg2, close F6mfHnEHIjPyg2") << "closed once only";
}

TEST_F(AdsTest, TheMouseWorksTheCloseControlAndTheAd) {
  world.display().width = 1280;
  world.display().height = 720;
  world.display().headless = false;
  world.tick(kFrame);
  events.clear();
  ads.sdk().showRewardedVideo("F6mfHnEHIjPyg2");
  world.tick(kFrame);
  // The control's rectangle is in fractions of the screen, hence the factors 1280 and 720 below
  // when its centre is turned into pixels.
  const ScreenRect c = net->panel().closeControl;
  world.input().pointerDown(0, {640, 360});  // the middle: a click on the ad
  world.tick(kFrame);
  // Press and release get a tick each, so the network sees them as separate input frames. A click
  // on the ad leaves the panel open.
  world.input().pointerUp(0, {640, 360});
  world.tick(kFrame);
  EXPECT_TRUE(net->panel().visible);
  // No release is needed: the press alone hides the panel in the following tick, and the events
  // arrive one tick later.
  world.input().pointerDown(0, {(c.x + c.width / 2) * 1280, (c.y + c.height / 2) * 720});
  world.tick(kFrame);
  EXPECT_FALSE(net->panel().visible);
  world.tick(kFrame);
  EXPECT_EQ(since(0), "open F6mfHnEHIjPyg2, click F6mfHnEHIjPyg2, abandon F6mfHnEHIjPyg2, close F6mfHnEHIjPyg2");
}

TEST_F(AdsTest, WithoutFillNothingIsReadyAndShowingDoesNothing) {
  // Both loads will now fail. The handlers are registered anew on the replacement network.
  start(AdFill::None);
  events.clear();
  run(0.5);
  EXPECT_EQ(since(0, true), "load_fail rewarded, inter_load_fail " + kInterstitial);
  EXPECT_FALSE(ads.sdk().isRewardedVideoReady());
  EXPECT_FALSE(ads.sdk().isInterstitialReady(kInterstitial));
  // Capture has to begin before the two show calls, which report their refusal in the log.
  LogCapture log;
  ads.sdk().showRewardedVideo("F6mfHnEHIjPyg2");
  ads.sdk().showInterstitial(kInterstitial);
  EXPECT_FALSE(net->panel().visible);
  EXPECT_TRUE(log.contains("none is ready"));
  events.clear();
  run(2.0);  // a failed load is tried again after the retry wait
  EXPECT_EQ(since(0, true), "load_fail rewarded, inter_load_fail " + kInterstitial);
  EXPECT_TRUE(presenter.calls.empty());
}

TEST_F(AdsTest, RandomFillSometimesLoadsAndSometimesNot) {
  // A fixed seed makes the run of hits and misses repeatable, so the two lower bounds at the end
  // don't depend on luck.
  start(AdFill::Random, 7);
  int ok = 0, failed = 0;
  for (int round = 0; round < 40; ++round) {
    events.clear();
    run(2.0);
    for (const auto& e : events) {
      // rfind with position 0 tests for a prefix, so "inter_load_ok" isn't counted along with
      // "load_ok". The bool adds 0 or 1.
      ok += e.rfind("load_ok", 0) == 0;
      failed += e.rfind("load_fail", 0) == 0;
    }
    // A loaded video has to be used up before another load is attempted; otherwise the first
    // success would end the sequence. The abandon and close events of this round arrive in the
    // next one and match neither prefix.
    if (ads.sdk().isRewardedVideoReady()) {
      ads.sdk().showRewardedVideo("x");
      net->pressClose();
    }
  }
  EXPECT_GT(ok, 5);
  EXPECT_GT(failed, 5);
}

TEST_F(AdsTest, InterstitialsShowCountDownAndCloseWithoutReward) {
  world.tick(kFrame);
  events.clear();
  ads.sdk().showInterstitial(kInterstitial);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(net->panel().format, AdFormat::Interstitial);
  // Lets inter_show go out before the click is made, which fixes the order checked below.
  world.tick(kFrame);
  net->pressAd();
  // Leaves room for the countdown and the linger after it, so the panel closes by itself.
  run(6);
  EXPECT_EQ(since(0), "inter_show " + kInterstitial + ", inter_click " + kInterstitial + ", inter_close " + kInterstitial);
  EXPECT_FALSE(net->panel().visible);
}

TEST_F(AdsTest, TheCountdownLengthIsSettable) {
  // Set after start and before the show, when the countdown length is taken.
  net->setVideoSeconds(2);
  world.tick(kFrame);
  events.clear();
  ads.sdk().showRewardedVideo("F6mfHnEHIjPyg2");
  EXPECT_EQ(net->panel().secondsShown, 2);
  // 21 ticks: the reward falls due at 20, and the linger keeps close out of the list.
  run(2.1);
  EXPECT_EQ(since(0), "open F6mfHnEHIjPyg2, given F6mfHnEHIjPyg2");
}

// A handler may show the next video at once; its events still wait for a later frame.
TEST_F(AdsTest, ShowingFromInsideAHandlerIsDeliveredLater) {
  world.tick(kFrame);
  uint64_t closeFrame = 0;
  // Replaces the recording handler and leaves frames alone, so the two lists no longer match by
  // index and the end of the test looks at back().
  ads.sdk().setRewardDidCloseHandler([&](const std::string& placement, const std::string&) {
    events.push_back("close " + placement);
    closeFrame = world.time().frameCount;
    // Without this check, closing the second video would show yet another. A failed ASSERT leaves
    // just this handler, not the test.
    if (placement == "first") {
      ASSERT_TRUE(ads.sdk().isRewardedVideoReady());
      ads.sdk().showRewardedVideo("second");
      EXPECT_TRUE(net->panel().visible);
    }
  });
  events.clear();
  frames.clear();
  ads.sdk().showRewardedVideo("first");
  world.tick(kFrame);
  net->pressClose();
  world.tick(kFrame);
  // The next video is already ready when close is handled, though its load_ok is reported after
  // it. "open second" is missing here because it waits for the next frame.
  EXPECT_EQ(since(0, true), "open first, abandon first, close first, load_ok rewarded");
  world.tick(kFrame);
  EXPECT_EQ(events.back(), "open second");
  EXPECT_GT(frames.back(), closeFrame);
}

// The game's ad client records an analytics event for each SDK event; the lines land in the data
// directory in the order the events came.
TEST(AdsAnalytics, EachEventBecomesOneLine) {
  test::TempDir dir;
  // Set before analytics starts, so the lines go to the temporary directory.
  storage::setDataDir(dir.path());
  World world;
  Platform::of(world).clock().set({2026, 12, 22, 10, 0, 0});
  Analytics& analytics = Analytics::of(world);
  ASSERT_TRUE(analytics.start("010332fd7c6d12150195fe32", "Google Play"));
  AdSdk& sdk = Ads::of(world).sdk();
  sdk.setRewardDidOpenHandler([&](auto&, auto&) { analytics.recordEvent("ad_open"); });
  sdk.setRewardDidGivenHandler([&](auto&, auto&) { analytics.recordEvent("ad_given"); });
  sdk.setRewardDidCloseHandler([&](auto&, auto&) { analytics.recordEvent("ad_close"); });
  sdk.setRewardDidAbandonHandler([&](auto&, auto&) { analytics.recordEvent("ad_abandon"); });
  sdk.initialize(2);
  world.tick(kFrame);
  sdk.showRewardedVideo("F6mfHnEHIjPyg2");
  // Seven seconds cover the countdown, the linger and the next load, so the second show finds a
  // video ready.
  for (int i = 0; i < 70; ++i) world.tick(kFrame);
  sdk.showRewardedVideo("F6mfHnEHIjPyg2");
  world.tick(kFrame);
  Ads::of(world).localNetwork()->pressClose();
  world.tick(kFrame);

  // The World is still alive here, so each recorded line must already have reached the file.
  std::ifstream in(Analytics::file());
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["channel"], "Google Play");
    // Compares just date and hour, since the clock moves on with the ticks.
    EXPECT_EQ(j["time"].get<std::string>().substr(0, 14), "2026-12-22T10:");
    names.push_back(j["event"]);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"ad_open", "ad_given", "ad_close", "ad_open", "ad_abandon", "ad_close"}));
}

TEST(VideoAdSdk, AcceptsEveryCallAndHasNothingToShow) {
  World world;
  VideoAdSdk& v = Ads::of(world).videoSdk();
  std::vector<std::string> got;
  VideoAdCallbacks cb;
  // Recorded so that an unexpected success would break the exact list below.
  cb.preloadSuccess = [&](const std::string& m) { got.push_back("preload ok " + m); };
  cb.preloadFailed = [&](const std::string&) { got.push_back("preload failed"); };
  cb.showFailed = [&](const std::string&) { got.push_back("show failed"); };
  v.setCallbacks(cb);
  // Configuration happens inside the callback, which runs in the first tick after initialize. The
  // preload asked for earlier reports after it.
  v.setStartupCallback([&] {
    got.push_back("started");
    v.setUserPayment("medium", "CNY", 0, 0);
    v.setGdprConsent(true);
    v.setAgeRestricted(false);
    // The position 720 - 88 * (i + 1) gives 632, 544 and 456, so the three banners don't overlap.
    for (int i = 0; i < 3; ++i) v.configureBanner({"banner" + std::to_string(i), 0, 0, 720 - 88 * (i + 1), 1280, 88, 30});
  });
  v.initialize("9E13V4u23rV825geObKX");
  v.preload();
  EXPECT_TRUE(got.empty());
  world.tick(kFrame);
  EXPECT_EQ(got, (std::vector<std::string>{"started", "preload failed"}));
  EXPECT_EQ(v.banners().size(), 3u);
  EXPECT_FALSE(v.canShow("anything"));
  EXPECT_EQ(v.sceneName("anything"), "");
  v.show("anything");
  v.showTestView("anything");
  v.closeBanner("anything");
  // The refusal of a show is reported in a later frame too, as the preload result was.
  world.tick(kFrame);
  EXPECT_EQ(got.back(), "show failed");
}

}  // namespace
}  // namespace heft
