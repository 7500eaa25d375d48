#pragma once
// Headless test harness: a World with fixed-length frames, key presses, scenes from JSON text,
// and a log capture. Frames never read the wall clock.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace heft::testing {

class TestWorld {
 public:
  /// A world stepping frames of `frameSeconds` of real time; log lines are captured, not printed.
  explicit TestWorld(float frameSeconds = 1.f / 60.f);
  ~TestWorld();

  World& world() { return *world_; }
  World* operator->() { return world_.get(); }
  const LogCapture& log() const { return log_; }

  /// Runs `frames` frames.
  void step(int frames = 1);
  /// Runs frames until at least `seconds` of real (unscaled) time have passed.
  void advance(double seconds);
  /// Frame length used by step and advance.
  float frameSeconds() const { return frame_; }
  void setFrameSeconds(float s) { frame_ = s; }

  /// Key goes down before the next frame; release lets it go before the next frame.
  void press(Key k) { world_->input().pressKey(k); }
  void release(Key k) { world_->input().releaseKey(k); }
  /// Presses a key, runs one frame, releases it.
  void tap(Key k);

  /// Builds a scene file's objects from JSON text into the active scene; false (and the message in
  /// lastError) on failure.
  bool loadScene(std::string_view json);
  const std::string& lastError() const { return lastError_; }

 private:
  std::unique_ptr<World> world_;
  LogCapture log_;
  float frame_;
  std::string lastError_;
};

}  // namespace heft::testing
