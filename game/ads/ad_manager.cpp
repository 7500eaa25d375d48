/*
 * Turns a watched video into a game reward, and separately drives a second video-ad SDK for trial
 * use. A watch-ad entry point wraps one private grant method in an action and passes it, with a
 * placement read in awake, to the shared RewardAdClient; the grant runs later, when that client
 * reports the reward. So awake must have run before a button is pressed. The second half shares
 * only the scene list and its index: a successful preload fills the list, and the stepping, show,
 * test-view and banner calls then work on the entry the index picks.
 */
#include "game/ads/ad_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/ads.h"
#include "engine/platform/services_config.h"
#include "engine/ui/text.h"
#include "game/ads/adgetcoins.h"
#include "game/checkpoints/buy_revive_point.h"
#include "game/checkpoints/death_revival.h"
#include "game/menu/gift_text.h"
#include "game/rewards/coin_effect.h"
#include "game/save/new_save_manager.h"
#include "game/ui/ui_control.h"

namespace heft::game {
namespace {

/// Calls `method` on a component set in the scene; says so if it is not set.
template <class T>
void callOn(const Ref<T>& target, const char* field, void (T::*method)(), const char* name) {
  // A null target costs only its own step: the miss is logged and the caller goes on, so the rest
  // of a reward is still granted.
  if (T* c = target.get()) (c->*method)();
  else log::warning(std::string("qorv:ADmanager ") + field + " is not set; " + name + " skipped");
}

constexpr const char* kVideoTag = "qorv:VideoAdSdk ";
constexpr size_t kLogFieldLimit = 100;

}  // namespace

// Until this has run both placements are empty and the shared client may still be bound to no
// world or to an earlier one. Every scene that carries an ADmanager runs it again, which moves the
// client to the new world.
void ADmanager::awake() {
  const ServicesConfig config = loadServicesConfig();
  giftPlacement_ = config.placement("giftRewardPlacement");
  revivePlacement_ = config.placement("reviveRewardPlacement");
  RewardAdClient::Instance().InitSdk(world());
}

// --- rewards ---------------------------------------------------------------------------------------

RewardAdClient::RewardAction ADmanager::reward(void (ADmanager::*grant)()) {
  // The action outlives this call and may run many frames later, so it captures a weak reference
  // and the member pointer by value, never a bare `this`. The SDK's message is accepted to fit the
  // action type and ignored.
  return [self = Ref<ADmanager>(this), grant](const std::string&) {
    ADmanager* m = self.get();
    if (!m) {
      log::warning("qorv:ADmanager a reward arrived after its scene was gone; nothing granted");
      return;
    }
    (m->*grant)();
  };
}

void ADmanager::strartSenceWatchad() { ShowAd(giftPlacement_, reward(&ADmanager::grantStartGift)); }
void ADmanager::powerUpWatchad() { ShowAd(giftPlacement_, reward(&ADmanager::grantPowerGift)); }
void ADmanager::buyRevivePointWatchad() { ShowAd(revivePlacement_, reward(&ADmanager::grantRevivePoint)); }
void ADmanager::reviveWatchad() { ShowAd(revivePlacement_, reward(&ADmanager::grantRevival)); }
void ADmanager::passWatchad() { ShowAd(giftPlacement_, reward(&ADmanager::grantPassCoins)); }

// Effect and balance are independent: without `ce` the coins are still added, and without `nsm`
// the flight still plays. The balance changes at once and does not wait for the flight to end.
void ADmanager::grantCoins(void (coinEffect::*flight)(), const char* name) {
  callOn(ce, "ce", flight, name);
  if (newSaveManager* s = nsm.get()) s->addCoin(kRewardCoins);
  else log::warning("qorv:ADmanager nsm is not set; the coins are not added");
}

// Differs from grantPowerGift in the flight it plays and in the timer it restarts the call on:
// `gtStart` here, `gt` there. A missing `uic` is passed over without a log line.
void ADmanager::grantStartGift() {
  grantCoins(&coinEffect::giftcoinfly, "giftcoinfly");
  callOn(gtStart, "gtStart", &gifttext::thistime, "thistime");
  // The gift is a moment of its own: the coins fly to the counter under "Coins received!".
  if (uiControl* ui = uic.get()) ui->getcoinin();
}

void ADmanager::grantPowerGift() {
  grantCoins(&coinEffect::powergetcoinfly, "powergetcoinfly");
  callOn(gt, "gt", &gifttext::thistime, "thistime");
  if (uiControl* ui = uic.get()) ui->getcoinin();
}

void ADmanager::grantRevivePoint() { callOn(brp, "brp", &buyRevivePoint::getit, "getit"); }

void ADmanager::grantRevival() { callOn(re, "re", &revive::startRevive, "startRevive"); }

void ADmanager::grantPassCoins() {
  grantCoins(&coinEffect::passadfly, "passadfly");
  if (adgetcoins* a = adgetc.get()) a->fadeit();
  else log::warning("qorv:ADmanager adgetc is not set; fadeit skipped");
}

// This two-argument overload goes to the rewarded-video client; the other two overloads go to the
// second SDK. `uic` may be null here, since the client tests it before showing the no-ad panel.
void ADmanager::ShowAd(const std::string& scene, RewardAdClient::RewardAction callback) {
  RewardAdClient::Instance().ShowAd(scene, std::move(callback), uic.get());
}

void ADmanager::ShowIntersAd() {
  log::debug("qorv:ADmanager ShowIntersAd");
  RewardAdClient::Instance().ShowIntersAd();
}

// --- second video-ad SDK ---------------------------------------------------------------------------

void ADmanager::VideoAdInit() {
  VideoAdSdk& sdk = Ads::of(world()).videoSdk();
  // Registered before initialize so that the callback is in place whenever the SDK reports its
  // start. It fetches the SDK again through the manager's world instead of capturing a reference
  // to it.
  sdk.setStartupCallback([self = Ref<ADmanager>(this)] {
    ADmanager* m = self.get();
    if (!m) return;
    VideoAdSdk& s = Ads::of(m->world()).videoSdk();
    s.setUserPayment("medium", "CNY", 0, 0);
    s.setGdprConsent(true);
    s.setAgeRestricted(false);
    const Display& d = m->world().display();
    // Each banner is 12.3% of the display height, cut to whole pixels, and the three are stacked
    // without gaps. With a height of 1920, h is 236 and y becomes 1684, 1448 and 1212, so banner0
    // ends exactly at 1920.
    const int h = int(0.123f * float(d.height));
    for (int i = 0; i < 3; ++i) {
      VideoAdBanner b;
      b.name = "banner" + std::to_string(i);
      b.type = 0;
      b.x = 0;
      b.width = d.width;
      b.height = h;
      b.y = d.height - (i + 1) * h;
      b.interval = 30;
      s.configureBanner(b);
    }
  });
  sdk.initialize(loadServicesConfig().videoAdAppId);
  PreloadAd();
}

void ADmanager::PreloadAd() {
  // Callbacks come in later frames: each holds a weak reference to this manager.
  const Ref<ADmanager> self(this);
  // Builds a log-only callback for a given prefix. The prefix is moved into the inner lambda, so
  // each callback owns its text after PreloadAd returns.
  auto say = [self](std::string prefix) {
    return [self, prefix = std::move(prefix)](const std::string& msg) {
      if (ADmanager* m = self.get()) m->Log(prefix + msg);
    };
  };
  auto sayBanner = [self](std::string prefix) {
    return [self, prefix = std::move(prefix)](const std::string& scene, const std::string& ad) {
      if (ADmanager* m = self.get()) m->Log(prefix + scene + ", " + ad);
    };
  };
  VideoAdCallbacks c;
  c.preloadSuccess = [self](const std::string& msg) {
    if (ADmanager* m = self.get()) m->PreloadAdSuccessCallback(msg);
  };
  c.preloadFailed = say("PreloadAdFailedCallback : ");
  c.cpAdLoaded = say("CPAdLoadedCallback : ");
  c.videoAdLoaded = say("VideoAdLoadedCallback : ");
  c.showSuccess = say("AdShowSuccessCallback : ");
  c.showFailed = say("AdShowFailedCallback : ");
  c.complete = say("AdCompleteCallback : ");
  c.close = say("AdCloseCallback : ");
  c.click = say("AdClickCallback : ");
  // This SDK's reward event is only logged; no coins or revival hang on it.
  c.rewardSuccess = say("AdRewardSuccessCallback 0 : ");
  c.rewardFailed = say("AdRewardFailedCallback : ");
  c.bannerLoaded = sayBanner("BannerLoadedCallback : ");
  c.bannerClick = sayBanner("BannerClickCallback : ");
  c.bannerClose = sayBanner("BannerCloseCallback : ");
  c.bannerFailed = [self](const std::string& scene, const std::string& ad, const std::string& error) {
    if (ADmanager* m = self.get()) m->Log("BannerFailedCallback : " + scene + ", " + ad + ", " + error);
  };
  VideoAdSdk& sdk = Ads::of(world()).videoSdk();
  // The callbacks go in before preload starts, so that its result finds them registered.
  sdk.setCallbacks(std::move(c));
  sdk.preload();
}

void ADmanager::PreloadAdSuccessCallback(const std::string& message) {
  Log("PreloadAdSuccessCallback : " + message);
  // Replaces the previous list, so a repeated preload does not pile up entries. sceneIndex is left
  // as it was, which is why currentScene checks it against the new size.
  scenes.clear();
  size_t from = 0;
  while (true) {
    // Splits at each comma and keeps empty pieces. "a1b2c3,d4e5" gives "a1b2c3" (from 0, comma at
    // 6), then "d4e5" (from 7, no comma left). An empty message gives one empty id.
    const size_t comma = message.find(',', from);
    scenes.push_back(message.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  const VideoAdSdk& sdk = Ads::of(world()).videoSdk();
  sceneNames.assign(scenes.size(), {});
  // A label is the SDK's name for the scene plus the first four characters of its id, so "a1b2c3"
  // ends in "(a1b2)". A shorter id is used whole.
  for (size_t i = 0; i < scenes.size(); ++i) sceneNames[i] = sdk.sceneName(scenes[i]) + "(" + scenes[i].substr(0, 4) + ")";
}

void ADmanager::Log(const std::string& message) {
  log::debug(kVideoTag + message);
  if (Text* t = logField.get()) {
    // The length is tested before appending, so the field can grow past 100. At 95, a 30-character
    // message makes it 126 with the line break, and the next message replaces everything.
    if (t->text.size() <= kLogFieldLimit) t->text += "\n" + message;
    else t->text = message;
  }
}

void ADmanager::LastScene() {
  if (sceneIndex > 0) --sceneIndex;
}

void ADmanager::NextScene() {
  // The cast to int matters for an empty list: the bound becomes -1 and the index stays put, where
  // unsigned arithmetic would wrap to a huge value.
  if (sceneIndex < int(scenes.size()) - 1) ++sceneIndex;
}

bool ADmanager::currentScene(std::string& out) {
  // Both ends are checked because sceneIndex is public and can be set without the stepping
  // methods. On failure `out` is left untouched.
  if (sceneIndex < 0 || sceneIndex >= int(scenes.size())) {
    Log("no ad scene " + std::to_string(sceneIndex) + ": the preload has not succeeded");
    return false;
  }
  out = scenes[size_t(sceneIndex)];
  return true;
}

void ADmanager::ShowAd() {
  std::string scene;
  if (!currentScene(scene)) return;
  VideoAdSdk& sdk = Ads::of(world()).videoSdk();
  if (sdk.canShow(scene)) sdk.show(scene);
  else Log("Scene " + scene + " could not to show");
}

void ADmanager::ShowAd(const std::string&) { ShowAd(); }

void ADmanager::ShowTestView() {
  std::string scene;
  if (currentScene(scene)) Ads::of(world()).videoSdk().showTestView(scene);
}

void ADmanager::CloseBanner() {
  std::string scene;
  if (currentScene(scene)) Ads::of(world()).videoSdk().closeBanner(scene);
}

}  // namespace heft::game
