#pragma once

namespace heft::game {
/// Registers the components of the weapon shop, forge, level list, timed gift and small interface effects.
void registerShopTypes();
}  // namespace heft::game
