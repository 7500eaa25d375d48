#pragma once
// GameApp: builds the world with the engine's modules, loads scene 0 and runs the main loop.

#include <functional>

#include "app/options.h"

namespace heft {
class World;
}

namespace heft::app {

/// Runs the game with the options; returns the process exit code. `beforeStart`, when set, may
/// add modules to the world just before the first scene loads (benchmarks).
int runGame(const Options& options, const std::function<void(World&)>& beforeStart = {});

}  // namespace heft::app
