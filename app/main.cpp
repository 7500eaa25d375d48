// heft: the game.

#include <cstdio>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/level_bench.h"
#include "app/options.h"

// Turns the command line into a single run: a bad option goes to stderr with exit code 2,
// otherwise the first match of help, version, describe, level benchmark and game wins, so `--help
// --bench-level 3` only prints the help.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = heft::app::parseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "heft: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(heft::app::usage().c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::printf("heft %s\n", HEFT_VERSION);
    return 0;
  }
  if (!options->describe.empty()) return heft::app::describeComponent(options->describe);
  if (options->benchLevel >= 0) return heft::app::runLevelBenchmark(*options);
  return heft::app::runGame(*options);
}
