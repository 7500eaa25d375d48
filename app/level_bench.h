#pragma once
// The level benchmark (`heft --bench-level N`): plays a fixed script in a window on level N (the
// menu, the weapon list open, then steering through the level) with no vsync and no frame cap,
// and prints frame-time percentiles and draw counts for each part.

#include "app/options.h"

namespace heft::app {

/// Runs the benchmark in a fresh temporary data directory; returns the process exit code.
int runLevelBenchmark(const Options& options);

}  // namespace heft::app
