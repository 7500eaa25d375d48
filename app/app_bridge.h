#pragma once
// AppBridge: the app's glue between engine subsystems that do not know each other: it hands the
// platform's frame-rate and screen-sleep wishes to the renderer, and gives scripts their taps on
// interface objects and their screenshots.

#include <string>

#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/core/ref.h"

namespace heft {
class GameObject;
}

namespace heft::app {

class AppBridge final : public Module {
 public:
  /// Taps an interface object at its centre: the pointer goes down now and up in the next frame,
  /// through the normal pointer routing. False with a reason if it has no laid-out rectangle.
  bool tap(World& world, GameObject& target, std::string& why);
  /// Puts a finger on (down) or lifts it from (up) the left or right steering control — the
  /// interface object named "leftControl" / "rightControl" — through the normal pointer routing.
  bool steer(World& world, const std::string& side, bool down, std::string& why);
  /// Writes the frame drawn this frame to `file` as PNG. False if nothing is drawn.
  bool screenshot(World& world, const std::string& file, std::string& why);

  void beginFrame(World& world) override;
  void endFrame(World& world) override;

 private:
  static constexpr int kScriptPointer = 4242;
  static constexpr int kSteerPointer[2] = {4243, 4244};
  Vec2 steerAt_[2]{};
  bool releasePending_ = false;
  bool tapThisFrame_ = false;
  Vec2 tapAt_{0, 0};
  int sleepWish_ = -1;  // the platform's screen-sleep wish last applied (-1: none yet)
  std::string screenshotFile_;
};

}  // namespace heft::app
