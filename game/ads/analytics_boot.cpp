/*
 * Reads the services configuration at start and passes its app key and channel to the analytics of
 * the component's own world.
 */
#include "game/ads/analytics_boot.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/analytics.h"
#include "engine/platform/services_config.h"

namespace heft::game {

void analyticsBoot::start() {
  const ServicesConfig config = loadServicesConfig();
  log::debug("qorv:current channel " + config.channel);
  Analytics::of(world()).start(config.analyticsAppKey, config.channel);
}

}  // namespace heft::game
