#pragma once
// GameApp: builds the world with the engine's modules, loads scene 0 and runs the main loop.

#include "app/options.h"

namespace heft::app {

/// Runs the game with the options; returns the process exit code.
int runGame(const Options& options);

}  // namespace heft::app
