#pragma once
// analyticsBoot: starts the analytics SDK when first run, with the app key and the distribution
// channel of assets/config/services.json. The ad client reports its events to it afterwards.

#include "engine/core/component.h"

namespace heft::game {

class analyticsBoot : public Behaviour {
 public:
  /// Logs the channel and starts analytics.
  void start() override;
};

}  // namespace heft::game
