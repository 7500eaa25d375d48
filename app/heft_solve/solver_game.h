#pragma once
// One headless game for the solver: started from a replay's start state, played in slices of a
// few frames with one choice of the two controls held through each, and looked at after each
// slice (how far along the course it got, whether it died or reached the flag). Its whole state
// lives in this process's memory, so a fork() is an exact saved state of it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/replay.h"
#include "engine/core/math.h"

namespace heft {
class World;
}

namespace heft::app::solve {

/// What is held through a slice: neither control, the left (flip), the right (turn), or both.
enum class Control : uint8_t { None = 0, Left = 1, Right = 2, Both = 3 };
inline constexpr int kControlCount = 4;
/// "none", "left", "right", "both".
const char* controlName(Control c);

/// How a game stands after a slice.
enum class Status : int32_t {
  Playing = 0,  // the weapon is on the course
  Dead = 1,     // it died, or is falling below the course where nothing can save it
  Flag = 2,     // the level-passed panel shows
};

/// What the search sees of a game (plain data: it goes through a pipe as it is).
struct Look {
  Status status = Status::Playing;
  float along = 0;     // distance along the course (campfires, then the flag) of the nearest point to the weapon
  float off = 0;       // how far the weapon is beside the course there
  float length = 0;    // the course's length to the flag
  Vec3 pos{0};         // the weapon's position
  Vec2 heading{0};     // the way one press of the left control would tip it (length 0 upright or on edge)
  float upright = 0;   // its long axis' height component: 1 standing, 0 lying
  int32_t revives = 0;  // revive points of the level open, past the start
  int32_t coins = 0;
  int64_t frame = 0;    // game-scene frames played
  uint64_t digest = 0;  // stateDigest of the world
};

/// A fingerprint of the simulated world: every object's pose and active state and every body's
/// velocities, bit for bit, with the coins and the frame count (the interface is left out: it only
/// shows the game). Two runs that end with the same digest are the same run.
uint64_t stateDigest(World& world);

/// Threads this process runs now (a fork copies only the calling one).
int threadCount();
/// A file under `dir` this process holds open ("" if none): forked copies would share it.
std::string openFileUnder(const std::filesystem::path& dir);

/// A headless game in this process, in the game scene, with the run's start state applied and
/// the start panel's play button tapped, recording what is done as a replay.
class SolverGame {
 public:
  /// Nullptr with `error` when the game cannot start the run (no such level or weapon, ...).
  static std::unique_ptr<SolverGame> start(const ReplayStart& start, const std::filesystem::path& dataDir, std::string& error);
  /// The game `replay` (a SolverGame's) ended in, rebuilt by playing it from the start in a new
  /// world, with the panel wait `offerFrames`/`tapped` it had. Nullptr with `error` if it cannot.
  static std::unique_ptr<SolverGame> rebuild(const Replay& replay, int offerFrames, bool tapped,
                                             const std::filesystem::path& dataDir, std::string& error);
  ~SolverGame();

  /// Holds `control` for `frames` frames (fewer if the run dies or reaches the flag on the way).
  /// A closed campfire's purchase panel is answered as a player does, by watching its video;
  /// the controls are let go while a panel is open.
  Look playSlice(Control control, int frames);
  /// How the game stands now.
  Look look();
  /// What was done so far, as a replay ending with the last frame played.
  Replay replay() const;
  World& world() { return *world_; }
  /// Frames the closed campfire's purchase panel has been open, and whether its video was asked for.
  int offerFrames() const { return offerFrames_; }
  bool tapped() const { return tapped_; }

 private:
  SolverGame() = default;
  static std::unique_ptr<SolverGame> open(const ReplayStart& start, const std::filesystem::path& dataDir, std::string& error);
  bool findRoute(std::string& error);
  Status status();
  bool shown(const char* path);
  void hold(Control c);

  std::unique_ptr<World> world_;
  ReplayStart start_;
  std::vector<Vec2> route_;  // campfires then the flag, seen from above
  std::vector<float> routeAt_;
  float lowest_ = 0;          // the lowest campfire or flag
  int offerFrames_ = 0;       // frames the purchase panel has been open
  bool tapped_ = false;       // its video was asked for
  Replay prefix_;             // what a rebuilt game was rebuilt from (its recorder missed the taps)
  bool rebuilt_ = false;
};

/// Plays `replay` from the start in a fresh headless game in this process (data in `dataDir`)
/// and tells how it ended; `digest` gets the world's stateDigest at its end. False with `error`
/// when it cannot be played.
bool playReplay(const Replay& replay, const std::filesystem::path& dataDir, RunEnd& end, uint64_t& digest, std::string& error);

}  // namespace heft::app::solve
