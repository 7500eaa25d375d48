#pragma once

namespace heft::game {
/// Registers the components of the level list, the timed gift and the small interface effects.
void registerMenuTypes();
}  // namespace heft::game
