#pragma once
// Registers every component type of the engine and the game with the type registry, so scene
// files can name them. Safe to call more than once.

namespace heft::app {
void registerAllTypes();
}
