#pragma once

namespace heft::game {
/// Registers the components of the revive points, death, revival and the purchase of revive points.
void registerCheckpointTypes();
}  // namespace heft::game
