#pragma once
// Scripts: timed actions that drive the real game, for end-to-end tests, bug reports and replays.
// One action per line, "at SECONDS ACTION", seconds of unscaled time since the game scene started
// (so scripts go on while the game is frozen); '#' starts a comment. Actions:
//   press left|right, release left|right   the hold-to-steer controls, as a finger would
//   key NAME                               a key pressed and released ("escape", "a")
//   click PATH                             a tap at the centre of an interface object
//   screenshot FILE                        the frame written as PNG
//   print PATH                             "PATH pos X Y Z euler X Y Z active 0|1" on stdout
//   call PATH COMPONENT METHOD [ARG]       a registered method, as interface wiring runs it
//   move PATH X Y Z                        places an object (a body's velocities are zeroed)
//   quit
// A PATH with spaces is written in double quotes; click and print take the rest of the line.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/core/type_info.h"

namespace heft {
class GameObject;
class World;
}  // namespace heft

namespace heft::app {

/// One parsed action.
struct ScriptAction {
  double at = 0;
  int line = 0;
  std::string verb;               // press, release, key, click, screenshot, print, call, move, quit
  std::string path;               // object path, key name, control side, or file
  std::string component, method;  // for call
  MethodArg arg;                  // for call
  Vec3 vec{0, 0, 0};              // for move
};

/// Parses a script; false with `error` naming the line on bad input (nothing runs then).
bool parseScript(std::string_view text, std::vector<ScriptAction>& out, std::string& error);

/// What the script needs from the parts of the game it cannot reach through the core.
struct ScriptHooks {
  /// Holds (true) or lets go (false) of the left or right steering control.
  std::function<bool(World&, const std::string& side, bool down)> steer;
  /// Taps the interface object; false (with a reason) if it cannot be tapped.
  std::function<bool(World&, GameObject&, std::string& why)> click;
  /// Writes the frame as PNG; false (with a reason) if there is no picture to write.
  std::function<bool(World&, const std::string& file, std::string& why)> screenshot;
  /// Places an object, zeroing a body's velocities (defaults to setting the transform).
  std::function<void(GameObject&, const Vec3&)> move;
};

/// Runs a script's actions at their times. Add it to the world before the scene it counts from.
class ScriptRunner : public Module {
 public:
  ScriptRunner(std::vector<ScriptAction> actions, ScriptHooks hooks, int startScene);
  void beginFrame(World& world) override;
  /// Makes the script's clock count frames of `seconds` each instead of real time (headless runs,
  /// so the same script always acts in the same frames).
  void countFixedFrames(double seconds) { fixedFrame_ = seconds; }
  /// True once every action has run.
  bool finished() const { return next_ >= actions_.size(); }

 private:
  void run(World& world, const ScriptAction& a);
  std::vector<ScriptAction> actions_;
  ScriptHooks hooks_;
  int startScene_;
  size_t next_ = 0;
  bool started_ = false;
  double startTime_ = 0;
  double fixedFrame_ = 0;
  long framesSinceStart_ = 0;
  std::vector<std::string> releaseNextFrame_;
};

/// Finds an object by path from a root of the live scenes, inactive objects included; a bare name
/// is searched for in the whole tree (active objects first).
GameObject* findForScript(World& world, std::string_view path);

}  // namespace heft::app
