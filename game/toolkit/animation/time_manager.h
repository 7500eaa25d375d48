#pragma once
// TimeManager: the toolkit's clock scales over the engine's Time. Animation and game clocks are the
// frame's real length times their own scale and the overall TimeScale; the unscaled clock ignores
// every scale, the engine's time scale included.

#include "engine/core/time.h"

namespace Tolva {

/// Which clock a piece of the toolkit runs on.
enum class TimeType : int { UnScale = 0, Animation = 1, Game = 2 };

class TimeManager {
 public:
  static inline float TimeScale = 1;
  static inline float AnimTimeScale = 1;
  static inline float GameTimeScale = 1;

  /// The engine's (scaled) frame length × AnimTimeScale × TimeScale.
  static float AnimDeltaTime(const heft::Time& t) { return t.deltaTime * AnimTimeScale * TimeScale; }
  /// The engine's (scaled) frame length × GameTimeScale × TimeScale.
  static float GameDeltaTime(const heft::Time& t) { return t.deltaTime * GameTimeScale * TimeScale; }
  /// The real frame length.
  static float UnScaleDeltaTime(const heft::Time& t) { return t.unscaledDeltaTime; }
  /// One of the three by type; 0 for any other value.
  static float GetDeltaTime(const heft::Time& t, TimeType type) {
    switch (type) {
      case TimeType::UnScale: return UnScaleDeltaTime(t);
      case TimeType::Animation: return AnimDeltaTime(t);
      case TimeType::Game: return GameDeltaTime(t);
    }
    return 0;
  }
  /// All three scales back to 1.
  static void Reset() { TimeScale = AnimTimeScale = GameTimeScale = 1; }
};

}  // namespace Tolva
