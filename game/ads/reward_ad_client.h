#pragma once
// RewardAdClient: the game's only door to the ad SDK that serves rewarded and interstitial videos.
// It starts the SDK, shows a rewarded video and keeps the reward action to run when the SDK reports
// the reward, shows an interstitial when one is ready, and turns every SDK event into a "qorv:" log
// line and, for the open / close / given / abandon and interstitial events, an analytics event.
//
// A plain object with one instance for the life of the process. The SDK it drives belongs to a
// World (its Ads module), so InitSdk binds the instance to that world; when the world goes away the
// binding is dropped together with the kept reward action (which names that world's objects), and
// every later call is a logged no-op until the next InitSdk. One game world at a time.

#include <functional>
#include <string>

namespace heft {
class World;
}

namespace heft::game {

class uiControl;

class RewardAdClient {
 public:
  /// What to run when the reward is given; receives the SDK's message (the game ignores it).
  using RewardAction = std::function<void(const std::string& message)>;

  /// Customer id reported to the SDK.
  static constexpr const char* kCustomerId = "heftlocal";
  /// Access zone the SDK is started for.
  static constexpr int kAccessZone = 2;

  /// The single instance, created on first use.
  static RewardAdClient& Instance();

  /// Binds to the world's ad SDK and analytics, registers the event handlers, sets the customer id,
  /// starts the SDK and registers the load callbacks. The interstitial placement comes from
  /// assets/config/services.json. Calling it again (a reloaded scene) rebinds and re-registers.
  void InitSdk(World& world);
  /// Registers the rewarded-video and interstitial load callbacks.
  void SetRewardLoadCallback();
  /// Shows a rewarded video for `placeId` and keeps `callback` for its reward; with no video ready
  /// shows the no-ad panel through `uic` (if any) and keeps the previous action.
  void ShowAd(const std::string& placeId, RewardAction callback, uiControl* uic);
  /// Shows an interstitial if one is ready, else logs that it is not.
  void ShowIntersAd();

  // --- SDK event handlers: (placement, message). Each logs "qorv: <name> Callback at: <placement>"
  // (load failures add ", fail reason: <message>"); open, close, given, abandon and the three
  // interstitial events also record their analytics event; given runs the kept reward action. ---
  void actionForIntersitialLoadFail(const std::string& placeId, const std::string& msg);
  void actionForIntersitialLoadSuccess(const std::string& placeId, const std::string& msg);
  void actionForRewardLoadFail(const std::string& placeId, const std::string& msg);
  void actionForRewardLoadSuccess(const std::string& placeId, const std::string& msg);
  void actionForSdkRewardDidOpen(const std::string& placeId, const std::string& msg);
  void actionForSdkRewardDidClick(const std::string& placeId, const std::string& msg);
  void actionForSdkRewardDidClose(const std::string& placeId, const std::string& msg);
  void actionForSdkRewardDidGiven(const std::string& placeId, const std::string& msg);
  void actionForSdkRewardDidAbandon(const std::string& placeId, const std::string& msg);
  void actionForInterstitialDidShow(const std::string& placeId, const std::string& msg);
  void actionForInterstitialDidClick(const std::string& placeId, const std::string& msg);
  void actionForInterstitialDidClose(const std::string& placeId, const std::string& msg);

  /// The world the client is bound to (nullptr before InitSdk or after that world was destroyed).
  World* world() const { return world_; }
  /// True while a reward action is kept.
  bool hasRewardAction() const { return bool(callback); }
  /// The interstitial placement in use.
  const std::string& interstitialPlacement() const { return interstitialPlacement_; }

  /// Drops the binding to `world` (and the kept action) if the client is bound to it. The world's
  /// binding module calls it when the world is destroyed.
  void unbind(World& world);

 private:
  RewardAdClient() = default;
  void record(const char* eventId);

  World* world_ = nullptr;
  /// The reward action of the latest rewarded video that was started; replaced by each ShowAd that
  /// finds a video ready.
  RewardAction callback;
  std::string interstitialPlacement_;
};

}  // namespace heft::game
