#pragma once
// Registers the level objects' component types (hazards, water, platforms, the sandbox runner).

namespace heft::game {

/// Registers every level-object type and its fields with the engine's registry.
void registerLevelObjectTypes();

}  // namespace heft::game
