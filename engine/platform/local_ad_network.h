#pragma once
// LocalAdNetwork: the built-in ad network. A "video" is a full-screen panel with a countdown and a
// close control:
//  - rewarded: the countdown runs (5 s by default); when it ends, reward-given is reported at once
//    and the panel closes by itself a moment later (close). Closing it before the end reports
//    abandon, then close. Pressing the panel elsewhere reports a click.
//  - interstitial: the same without a reward: show, (click), close.
// Fill decides whether videos load: fill (always), none (never: every load fails with "no fill"),
// random (each load succeeds or fails at random). A loaded video is ready; showing uses it up and
// the next one loads at once; a failed load is retried a few seconds later.
// Events come from update(), at the start of a frame after the call that caused them. The
// countdown runs on real time (it goes on while the game is frozen).

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/ad_panel.h"
#include "engine/platform/ad_sdk.h"

namespace heft {

/// Whether the local network has videos to show (--ads=fill|none|random).
enum class AdFill { Fill, None, Random };
/// "fill", "none", "random".
const char* adFillName(AdFill fill);
/// Parses a fill name; false if it is none of the three.
bool parseAdFill(const std::string& name, AdFill& out);

class LocalAdNetwork : public AdSdk {
 public:
  struct Settings {
    AdFill fill = AdFill::Fill;
    /// Countdown of a video (--ad-seconds).
    float videoSeconds = 5;
    /// How long a finished panel stays before it closes by itself.
    float closeDelay = 0.5f;
    /// Wait before a failed load is tried again.
    float retrySeconds = 10;
    /// Seed of the random fill (0: a different one each run).
    uint32_t seed = 0;
  };

  LocalAdNetwork();
  explicit LocalAdNetwork(const Settings& settings);

  // --- AdSdk -----------------------------------------------------------------------------------
  std::string initialize(int accessZone) override;
  void setInterstitialLoadCallbacks(const std::string& placement, AdHandler success, AdHandler fail) override;
  bool isRewardedVideoReady() const override;
  void showRewardedVideo(const std::string& customId) override;
  bool isInterstitialReady(const std::string& placement) const override;
  void showInterstitial(const std::string& placement) override;
  void update(World& world) override;

  // --- the panel -------------------------------------------------------------------------------
  const AdPanel& panel() const { return panel_; }
  /// Who draws the panel (nullptr: nobody; the logic runs the same).
  void setPresenter(AdPanelPresenter* presenter) { presenter_ = presenter; }
  /// The player pressed the close control.
  void pressClose();
  /// The player pressed the video itself.
  void pressAd();
  /// A pointer press at a screen position in fractions (0..1): the close control or the ad.
  /// update() calls it for pointer presses while the panel is visible.
  void pressAt(float x, float y);

  // --- settings --------------------------------------------------------------------------------
  const Settings& settings() const { return settings_; }
  void setFill(AdFill fill);
  void setVideoSeconds(float seconds);

 private:
  enum class Event { RewardOpen, RewardClick, RewardClose, RewardGiven, RewardAbandon, InterShow, InterClick,
                     InterClose, RewardLoadOk, RewardLoadFail, InterLoadOk, InterLoadFail };
  struct Pending {
    Event event;
    std::string placement;
    std::string message;
    uint64_t after;  // delivered by the first update whose count is above this
  };
  /// A video slot: loading, loaded (ready) or waiting to retry.
  struct Slot {
    bool wanted = false;   // loading is under way or will be retried
    bool loaded = false;
    double retryIn = 0;    // seconds until the next load try
  };

  void post(Event e, std::string placement, std::string message, bool now = false);
  void deliver(const Pending& p);
  void load(Slot& slot);
  void open(AdFormat format, const std::string& placement);
  void close(bool byPlayer);
  void tickLoads(Slot& slot, bool rewarded, double dt);

  Settings settings_;
  std::mt19937 random_;
  bool initialized_ = false;
  Slot rewarded_, interstitial_;
  AdPanel panel_;
  double closeIn_ = 0;  // seconds until a finished panel closes by itself
  AdPanelPresenter* presenter_ = nullptr;
  std::vector<Pending> queue_, due_;
  uint64_t updates_ = 0;
};

}  // namespace heft
