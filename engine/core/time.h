#pragma once
// Frame and physics time as components see it. Tests drive it with a fixed frame length.

#include <cstdint>

namespace heft {

/// The world's clock. Read through Component::time(); the World advances it once per frame.
struct Time {
  /// Scaled seconds since the current scene started.
  double time = 0;
  /// Scaled length of this frame, clamped at maxDeltaTime; inside fixedUpdate it is fixedDeltaTime.
  float deltaTime = 0;
  /// Real length of this frame (not scaled, clamped at maxDeltaTime).
  float unscaledDeltaTime = 0;
  /// Real seconds since the world was made (sum of unscaled frame lengths).
  double realtimeSinceStartup = 0;
  /// Length of one physics step (a project setting).
  float fixedDeltaTime = 0.02f;
  /// Game speed: 0 stops physics, scaled routines, tweens and invokes; 1 is normal.
  float timeScale = 1;
  /// Frames completed since the world was made; 0 during the first frame.
  uint64_t frameCount = 0;
  /// Longest frame the game advances at once; longer frames are cut to it.
  float maxDeltaTime = 0.333f;
  /// Fraction of a physics step that has accumulated but not been stepped (for interpolation).
  float fixedAlpha = 0;
  /// True while fixedUpdate and the physics step run.
  bool inFixedStep = false;
  /// Scaled seconds since the world was made (does not reset with scenes; schedules use it).
  double scaledClock = 0;
};

}  // namespace heft
