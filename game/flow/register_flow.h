#pragma once

namespace heft::game {
/// Registers the game-flow components (launch sequence, game state controller).
void registerFlowTypes();
}  // namespace heft::game
