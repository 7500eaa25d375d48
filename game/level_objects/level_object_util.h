#pragma once
// Helpers shared by the level objects: who counts as the player's weapon, a rate-limited log line,
// and the smallest interval a spawner may use.

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace heft::game {

/// The layer of the player's weapon and all its parts.
inline constexpr int kWeaponObjectLayer = 10;
/// Shortest interval between two spawns (a zero or negative wait would spawn every frame).
inline constexpr float kMinSpawnInterval = 0.1f;

/// True for what the level's props react to: an object tagged "interactive", or the weapon (layer
/// 10), which carries no tag of its own.
inline bool reactsToProps(const GameObject* g) {
  return g && (g->layer() == kWeaponObjectLayer || g->compareTag("interactive"));
}

/// A debug line written at most once every `every` seconds of real time, however often it is asked
/// for (per-frame and per-step lines would otherwise flood the log).
class RateLimitedLog {
 public:
  explicit RateLimitedLog(float every = 1.f) : every_(every) {}
  /// Writes the line if the last one was at least `every` seconds ago.
  void debug(const Time& time, std::string_view line) {
    if (time.realtimeSinceStartup < next_) return;
    next_ = time.realtimeSinceStartup + every_;
    log::debug(line);
  }

 private:
  float every_;
  double next_ = -1;
};

}  // namespace heft::game
