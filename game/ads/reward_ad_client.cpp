/*
 * Connects the game to the ad SDK of whichever world is currently bound. InitSdk must come first:
 * it binds the world, plants a module that undoes the binding when that world ends, and registers
 * the handlers. ShowAd then stores one reward action and starts the video, and the SDK's later
 * "given" event runs that action. World pointer and action are the shared state, and they are
 * dropped together, so no action outlives the world it was made for.
 */
#include "game/ads/reward_ad_client.h"

#include "engine/core/log.h"
#include "engine/core/module.h"
#include "engine/core/world.h"
#include "engine/platform/ads.h"
#include "engine/platform/analytics.h"
#include "engine/platform/services_config.h"
#include "game/ui/ui_control.h"

namespace heft::game {
namespace {

/// Lives in the bound world; its end is the world's end, which unbinds the client.
class RewardAdClientBinding final : public Module {
 public:
  explicit RewardAdClientBinding(World& world) : world_(world) {}
  // Unbinding only compares the world's address and clears members, so it does not use the world
  // while that is being torn down.
  ~RewardAdClientBinding() override { RewardAdClient::Instance().unbind(world_); }

 private:
  World& world_;
};

}  // namespace

RewardAdClient& RewardAdClient::Instance() {
  static RewardAdClient instance;
  return instance;
}

void RewardAdClient::unbind(World& world) {
  // If the client has already moved to a newer world, the end of the old one must not clear the
  // new binding or its action.
  if (world_ != &world) return;
  world_ = nullptr;
  callback = nullptr;
}

void RewardAdClient::InitSdk(World& world) {
  // Repeating InitSdk for the same world keeps a pending action, so a video already running can
  // still pay out.
  if (world_ != &world) callback = nullptr;  // an action kept for another world names its objects
  world_ = &world;
  // One binding module per world is enough, so a repeated call adds no second one.
  if (!world.module<RewardAdClientBinding>()) world.addModule<RewardAdClientBinding>(world);
  // Must be read before SetRewardLoadCallback below, which registers the interstitial callbacks
  // under this placement.
  interstitialPlacement_ = loadServicesConfig().placement("interstitialPlacement");

  AdSdk& sdk = Ads::of(world).sdk();
  using std::placeholders::_1;
  using std::placeholders::_2;
  // The handlers hold a bare `this`. That works because the instance is a function-local static,
  // which is not destroyed with a world. They are set before initialize so that events from
  // start-up onwards reach them.
  sdk.setRewardDidOpenHandler(std::bind(&RewardAdClient::actionForSdkRewardDidOpen, this, _1, _2));
  sdk.setRewardDidClickHandler(std::bind(&RewardAdClient::actionForSdkRewardDidClick, this, _1, _2));
  sdk.setRewardDidCloseHandler(std::bind(&RewardAdClient::actionForSdkRewardDidClose, this, _1, _2));
  sdk.setRewardDidGivenHandler(std::bind(&RewardAdClient::actionForSdkRewardDidGiven, this, _1, _2));
  sdk.setRewardDidAbandonHandler(std::bind(&RewardAdClient::actionForSdkRewardDidAbandon, this, _1, _2));
  sdk.setInterstitialDidClickHandler(std::bind(&RewardAdClient::actionForInterstitialDidClick, this, _1, _2));
  sdk.setInterstitialDidCloseHandler(std::bind(&RewardAdClient::actionForInterstitialDidClose, this, _1, _2));
  sdk.setInterstitialDidShowHandler(std::bind(&RewardAdClient::actionForInterstitialDidShow, this, _1, _2));
  sdk.setCustomerId(kCustomerId);
  const std::string status = sdk.initialize(kAccessZone);
  log::debug("qorv:RewardAdClient InitSdk status: " + status);
  SetRewardLoadCallback();
}

void RewardAdClient::SetRewardLoadCallback() {
  if (!world_) {
    log::warning("qorv:RewardAdClient SetRewardLoadCallback before InitSdk; ignored");
    return;
  }
  using std::placeholders::_1;
  using std::placeholders::_2;
  AdSdk& sdk = Ads::of(*world_).sdk();
  // Rewarded-video callbacks are registered without a placement, interstitial ones for a single
  // placement. Should the interstitial placement change, this has to run again.
  sdk.setRewardedVideoLoadCallbacks(std::bind(&RewardAdClient::actionForRewardLoadSuccess, this, _1, _2),
                                    std::bind(&RewardAdClient::actionForRewardLoadFail, this, _1, _2));
  sdk.setInterstitialLoadCallbacks(interstitialPlacement_,
                                   std::bind(&RewardAdClient::actionForIntersitialLoadSuccess, this, _1, _2),
                                   std::bind(&RewardAdClient::actionForIntersitialLoadFail, this, _1, _2));
}

void RewardAdClient::ShowAd(const std::string& placeId, RewardAction action, uiControl* uic) {
  log::debug("qorv:RewardAdClient ShowAd");
  if (!world_) {
    log::warning("qorv:RewardAdClient ShowAd before InitSdk; no video");
    // Having no bound world looks the same to the player as having no video: the no-ad panel
    // appears, and the action passed in is dropped without running.
    if (uic) uic->noadin();
    return;
  }
  AdSdk& sdk = Ads::of(*world_).sdk();
  if (!sdk.isRewardedVideoReady()) {
    if (uic) uic->noadin();
    return;
  }
  // Stored only once a video is known to be ready, so a refused request cannot displace the action
  // of an earlier video. It is stored before the show call so that it is in place for any event
  // that call raises.
  callback = std::move(action);
  sdk.showRewardedVideo(placeId);
}

void RewardAdClient::ShowIntersAd() {
  // An unbound client and an interstitial that is not ready end in the same log line, and the
  // caller is not told which it was.
  if (world_) {
    AdSdk& sdk = Ads::of(*world_).sdk();
    if (sdk.isInterstitialReady(interstitialPlacement_)) {
      sdk.showInterstitial(interstitialPlacement_);
      return;
    }
  }
  log::debug("qorv:inters ad is not ready");
}

void RewardAdClient::record(const char* eventId) {
  // Without a bound world there is no analytics module to report to, so the event is dropped
  // silently.
  if (world_) Analytics::of(*world_).recordEvent(eventId);
}

void RewardAdClient::actionForIntersitialLoadFail(const std::string& placeId, const std::string& msg) {
  log::debug("qorv: actionForIntersitialLoadFail Callback at: " + placeId + ", fail reason: " + msg);
}

void RewardAdClient::actionForIntersitialLoadSuccess(const std::string& placeId, const std::string&) {
  log::debug("qorv: actionForIntersitialLoadSuccess Callback at: " + placeId);
}

void RewardAdClient::actionForRewardLoadFail(const std::string& placeId, const std::string& msg) {
  log::debug("qorv: actionForRewardLoadFail Callback at: " + placeId + ", fail reason: " + msg);
}

void RewardAdClient::actionForRewardLoadSuccess(const std::string& placeId, const std::string&) {
  log::debug("qorv: actionForRewardLoadSuccess Callback at: " + placeId);
}

void RewardAdClient::actionForSdkRewardDidOpen(const std::string& placeId, const std::string&) {
  log::debug("qorv: actionForSdkRewardDidOpen Callback at: " + placeId);
  record("ad_open");
}

void RewardAdClient::actionForSdkRewardDidClick(const std::string& placeId, const std::string&) {
  log::debug("qorv: actionForSdkRewardDidClick Callback at: " + placeId);
}

void RewardAdClient::actionForSdkRewardDidClose(const std::string& placeId, const std::string&) {
  log::debug("qorv: actionForSdkRewardDidClose Callback at: " + placeId);
  record("ad_close");
}

void RewardAdClient::actionForSdkRewardDidGiven(const std::string& placeId, const std::string& msg) {
  log::debug("qorv: actionForSdkRewardDidGiven Callback at: " + placeId);
  // The event is recorded before the reward runs, so the count does not depend on what the action
  // does.
  record("ad_given");
  if (callback) {
    const RewardAction action = callback;  // the reward may start another video, which replaces it
    action(msg);
  }
}

// Neither abandoning nor closing a video touches the kept action. It changes only when another
// video starts, the client moves to a different world, or the bound world ends.
void RewardAdClient::actionForSdkRewardDidAbandon(const std::string& placeId, const std::string&) {
  log::debug("qorv: actionForSdkRewardDidAbandon Callback at: " + placeId);
  record("ad_abandon");
}

void RewardAdClient::actionForInterstitialDidShow(const std::string& placeId, const std::string&) {
  log::debug("qorv: actionForInterstitialDidShow Callback at: " + placeId);
  record("inter_ad_show");
}

void RewardAdClient::actionForInterstitialDidClick(const std::string& placeId, const std::string&) {
  log::debug("qorv: actionForInterstitialDidClick Callback at: " + placeId);
  record("inter_ad_click");
}

void RewardAdClient::actionForInterstitialDidClose(const std::string& placeId, const std::string&) {
  log::debug("qorv: actionForInterstitialDidClose Callback at: " + placeId);
  record("inter_ad_close");
}

}  // namespace heft::game
