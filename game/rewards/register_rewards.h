#pragma once

namespace heft::game {
/// Registers the components of the coins, stars, counters and the finish flag.
void registerRewardTypes();
}  // namespace heft::game
