#pragma once
// AdSdk: the advertising SDK as the game calls it — rewarded and interstitial videos. Handlers are
// always called on the main thread, at the start of a frame later than the call that caused them,
// never inside a show call. The built-in implementation is LocalAdNetwork; a device build puts the
// vendor's SDK behind the same class.

#include <functional>
#include <string>

namespace heft {

class World;

/// An SDK event: (placement or custom id, message).
using AdHandler = std::function<void(const std::string& placement, const std::string& message)>;

/// Every handler the game can register.
struct AdHandlers {
  AdHandler rewardDidOpen, rewardDidClick, rewardDidClose, rewardDidGiven, rewardDidAbandon;
  AdHandler interstitialDidShow, interstitialDidClick, interstitialDidClose;
  AdHandler rewardLoadSuccess, rewardLoadFail;
  AdHandler interstitialLoadSuccess, interstitialLoadFail;
};

class AdSdk {
 public:
  virtual ~AdSdk() = default;

  // --- event handlers ------------------------------------------------------------------------
  void setRewardDidOpenHandler(AdHandler h) { handlers_.rewardDidOpen = std::move(h); }
  void setRewardDidClickHandler(AdHandler h) { handlers_.rewardDidClick = std::move(h); }
  void setRewardDidCloseHandler(AdHandler h) { handlers_.rewardDidClose = std::move(h); }
  void setRewardDidGivenHandler(AdHandler h) { handlers_.rewardDidGiven = std::move(h); }
  void setRewardDidAbandonHandler(AdHandler h) { handlers_.rewardDidAbandon = std::move(h); }
  void setInterstitialDidClickHandler(AdHandler h) { handlers_.interstitialDidClick = std::move(h); }
  void setInterstitialDidCloseHandler(AdHandler h) { handlers_.interstitialDidClose = std::move(h); }
  void setInterstitialDidShowHandler(AdHandler h) { handlers_.interstitialDidShow = std::move(h); }

  // --- start-up ------------------------------------------------------------------------------
  /// The customer id the SDK reports with (on Android, the SDK's own customer string).
  virtual void setCustomerId(const std::string& id) { customerId_ = id; }
  /// Starts the SDK for an access zone; returns a status text (for the log only).
  virtual std::string initialize(int accessZone) = 0;
  /// Load results of rewarded videos.
  void setRewardedVideoLoadCallbacks(AdHandler success, AdHandler fail) {
    handlers_.rewardLoadSuccess = std::move(success);
    handlers_.rewardLoadFail = std::move(fail);
  }
  /// Load results of interstitials for one placement (which is also the one they are loaded for).
  virtual void setInterstitialLoadCallbacks(const std::string& placement, AdHandler success, AdHandler fail) {
    interstitialPlacement_ = placement;
    handlers_.interstitialLoadSuccess = std::move(success);
    handlers_.interstitialLoadFail = std::move(fail);
  }

  // --- showing -------------------------------------------------------------------------------
  /// True only if showRewardedVideo would play a video now.
  virtual bool isRewardedVideoReady() const = 0;
  /// Plays a rewarded video; `customId` comes back as the placement of its events.
  virtual void showRewardedVideo(const std::string& customId) = 0;
  /// True only if an interstitial for the placement can be shown now.
  virtual bool isInterstitialReady(const std::string& placement) const = 0;
  /// Plays an interstitial.
  virtual void showInterstitial(const std::string& placement) = 0;

  /// Runs once per frame, at its start, on the main thread: delivers due events.
  virtual void update(World&) {}

  const std::string& customerId() const { return customerId_; }

 protected:
  AdHandlers handlers_;
  std::string customerId_;
  std::string interstitialPlacement_;
};

}  // namespace heft
