#pragma once

namespace heft::game {
/// Registers the components of the rewarded videos, interstitials and analytics.
void registerAdTypes();
}  // namespace heft::game
