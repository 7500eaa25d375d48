/*
 * Gives a world its Ads module on demand and updates both SDKs as each frame begins.
 */
#include "engine/platform/ads.h"

#include "engine/core/world.h"

namespace heft {

Ads::Ads() : sdk_(std::make_unique<LocalAdNetwork>()) {}

Ads& Ads::of(World& world) {
  if (auto* a = world.module<Ads>()) return *a;
  return world.addModule<Ads>();
}

void Ads::beginFrame(World& world) {
  sdk_->update(world);
  video_.update();
}

}  // namespace heft
