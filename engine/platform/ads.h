#pragma once
// Ads: the world's advertising SDKs — the main one (LocalAdNetwork unless a device build installs
// another) and the second video-ad SDK — pumped at the start of every frame so that their events
// reach the game on the main thread.
//
//   AdSdk& sdk = Ads::of(world).sdk();
//   sdk.setRewardDidGivenHandler([](auto& placement, auto& msg) { ... });
//   sdk.initialize(2);

#include <memory>

#include "engine/core/module.h"
#include "engine/platform/ad_sdk.h"
#include "engine/platform/local_ad_network.h"
#include "engine/platform/video_ad_sdk.h"

namespace heft {

class World;

class Ads : public Module {
 public:
  Ads();
  /// The world's ads, added on first use with a LocalAdNetwork of default settings.
  static Ads& of(World& world);

  /// The main ad SDK.
  AdSdk& sdk() { return *sdk_; }
  /// Replaces the main SDK (a device build's bridge). Set it before the game registers handlers.
  void setSdk(std::unique_ptr<AdSdk> sdk) { sdk_ = std::move(sdk); }
  /// The built-in network, or nullptr if another SDK was installed.
  LocalAdNetwork* localNetwork() { return dynamic_cast<LocalAdNetwork*>(sdk_.get()); }
  /// The second video-ad SDK.
  VideoAdSdk& videoSdk() { return video_; }

  void beginFrame(World& world) override;

 private:
  std::unique_ptr<AdSdk> sdk_;
  VideoAdSdk video_;
};

}  // namespace heft
