#pragma once
// The solver's beam search over control sequences. Its nodes are live headless games, each in its
// own process, paused at a slice boundary: expanding a node forks it (an exact copy of the game,
// physics and all) once per control choice, and each copy plays one slice with its choice held and
// reports how far along the course it got. The coordinator keeps the best few, one per cell of
// position and heading so that the beam does not gather on one pose, tells the rest to exit, and
// goes on from the kept ones until one reaches the flag.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "app/heft_solve/solver_game.h"
#include "app/replay.h"

namespace heft::app::solve {

struct BeamOptions {
  ReplayStart start;
  int width = 24;             // nodes kept after each slice
  int sliceFrames = 20;       // frames per slice (1/3 s)
  int jobs = 3;               // slices played at once
  double giveUpSeconds = 240;  // of game time
  double stuckSeconds = 30;    // of game time without getting a unit further
  int rebuildEvery = 12;       // slices after which the beam's games are rebuilt afresh (0: never)
  std::filesystem::path workDir;  // the games' save directories go under it
  /// Told once per second of game time how the search stands (one line, no newline).
  std::function<void(const std::string&)> progress;
  /// Asked between reports whether to stop (an interrupt): the search then ends, its games with it.
  std::function<bool()> stopped;
};

struct BeamResult {
  bool solved = false;
  std::string error;    // why it could not search at all (no such level, ...)
  Replay replay;        // the run that reached the flag
  Look end;             // how the game stood when it did
  RunEnd ended;         // the run's end as a replay reports it
  long slices = 0;      // slices simulated: the states explored
  long frames = 0;      // frames simulated in all
  long deaths = 0;      // slices that ended in a death
  long steps = 0;       // slices in the solution
  std::string controls;  // the solution's slices: n(one), l(eft), r(ight), b(oth)
};

/// Searches from `o.start` for a run that reaches the flag.
BeamResult beamSearch(const BeamOptions& o);

/// Runs `work` in a child process that starts as a copy of this one and returns what it returned
/// (empty if the child died first).
std::string inChild(const std::function<std::string()>& work);

}  // namespace heft::app::solve
