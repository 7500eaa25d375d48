/*
 * Queues the outcome of start-up, preload and show requests, and runs it in update(), so no
 * callback fires inside the call that caused it. Queued functions read the stored callbacks when
 * they run, so one set in the meantime is still used. They capture this, so the object must not
 * move or die before they run.
 */
#include "engine/platform/video_ad_sdk.h"

#include "engine/core/log.h"

namespace heft {

namespace {
constexpr const char* kNothing = "no ad scene is available on this platform";
}

void VideoAdSdk::initialize(const std::string& appId) {
  appId_ = appId;
  initialized_ = true;
  log::debug("video ads: initialised");
  pending_.push_back([this] {
    if (startup_) startup_();
  });
}

void VideoAdSdk::setUserPayment(const std::string& level, const std::string& currency, double current, double total) {
  log::debug("video ads: user payment " + level + " " + currency + " " + std::to_string(current) + "/" +
             std::to_string(total));
}

void VideoAdSdk::configureBanner(const VideoAdBanner& banner) {
  // The name identifies a banner; a match is replaced in place and keeps its position in the list.
  for (VideoAdBanner& b : banners_)
    if (b.name == banner.name) {
      b = banner;
      return;
    }
  banners_.push_back(banner);
}

void VideoAdSdk::preload() {
  pending_.push_back([this] {
    if (callbacks_.preloadFailed) callbacks_.preloadFailed(kNothing);
  });
}

bool VideoAdSdk::canShow(const std::string&) const { return false; }

void VideoAdSdk::show(const std::string& scene) {
  pending_.push_back([this, scene] {
    if (callbacks_.showFailed) callbacks_.showFailed(scene + ": " + kNothing);
  });
}

std::string VideoAdSdk::sceneName(const std::string&) const { return {}; }

void VideoAdSdk::showTestView(const std::string& scene) { log::debug("video ads: no test view for '" + scene + "'"); }

void VideoAdSdk::closeBanner(const std::string& scene) { log::debug("video ads: no banner to close for '" + scene + "'"); }

void VideoAdSdk::update() {
  if (pending_.empty()) return;
  // Swapping first lets a callback call show() or preload() safely: the new entry goes into
  // pending_, not the list being iterated, and runs at the next update().
  due_.swap(pending_);
  for (auto& f : due_) f();
  due_.clear();
}

}  // namespace heft
