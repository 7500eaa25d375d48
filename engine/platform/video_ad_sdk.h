#pragma once
// VideoAdSdk: the second video-ad SDK. The game carries calls to it but never starts it; on this
// platform it accepts every call and has nothing to show: start-up completes, preloading reports
// that no ad scene is available, no scene can show an ad, and a show request fails. Callbacks come
// on the main thread in a later frame, like the main ad SDK's.

#include <functional>
#include <string>
#include <vector>

namespace heft {

class World;

/// One banner's place on screen, in pixels.
struct VideoAdBanner {
  std::string name;
  int type = 0;  // the SDK's banner type (0: normal)
  int x = 0, y = 0, width = 0, height = 0;
  int interval = 30;  // seconds between refreshes
};

/// The SDK's callbacks: message ones, banner ones (scene, ad) and the banner failure (scene, ad, error).
struct VideoAdCallbacks {
  std::function<void(const std::string&)> preloadSuccess, preloadFailed, cpAdLoaded, videoAdLoaded, showSuccess,
      showFailed, complete, close, click, rewardSuccess, rewardFailed;
  std::function<void(const std::string&, const std::string&)> bannerLoaded, bannerClick, bannerClose;
  std::function<void(const std::string&, const std::string&, const std::string&)> bannerFailed;
};

class VideoAdSdk {
 public:
  /// Called once start-up has completed (a frame after initialize).
  void setStartupCallback(std::function<void()> callback) { startup_ = std::move(callback); }
  /// Starts the SDK with its app id.
  void initialize(const std::string& appId);
  /// Tags the user's payment profile.
  void setUserPayment(const std::string& level, const std::string& currency, double current, double total);
  void setGdprConsent(bool consent) { gdprConsent_ = consent; }
  void setAgeRestricted(bool restricted) { ageRestricted_ = restricted; }
  /// Adds or replaces a banner configuration.
  void configureBanner(const VideoAdBanner& banner);
  void setCallbacks(VideoAdCallbacks callbacks) { callbacks_ = std::move(callbacks); }
  /// Starts preloading: reports "preload failed" (nothing to show) a frame later.
  void preload();
  /// Always false here: no scene has an ad.
  bool canShow(const std::string& scene) const;
  /// Reports "show failed" a frame later.
  void show(const std::string& scene);
  /// The display name of an ad scene ("" here: there are none).
  std::string sceneName(const std::string& scene) const;
  void showTestView(const std::string& scene);
  void closeBanner(const std::string& scene);

  bool initialized() const { return initialized_; }
  const std::string& appId() const { return appId_; }
  const std::vector<VideoAdBanner>& banners() const { return banners_; }
  bool gdprConsent() const { return gdprConsent_; }
  bool ageRestricted() const { return ageRestricted_; }

  /// Delivers the callbacks that are due (the Ads module calls it at the start of each frame).
  void update();

 private:
  std::function<void()> startup_;
  VideoAdCallbacks callbacks_;
  bool initialized_ = false;
  std::string appId_;
  std::vector<VideoAdBanner> banners_;
  bool gdprConsent_ = false;
  bool ageRestricted_ = false;
  std::vector<std::function<void()>> pending_, due_;
};

}  // namespace heft
