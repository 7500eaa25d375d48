#pragma once

namespace heft::game {
/// Registers the weapon components (steering, presenter).
void registerSwordTypes();
}  // namespace heft::game
