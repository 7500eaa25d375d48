#pragma once

namespace heft::game {
/// Registers every component of the game (each subsystem folder's types). Call once at start-up,
/// after the engine's types.
void registerGameTypes();
}  // namespace heft::game
