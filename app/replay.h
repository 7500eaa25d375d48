#pragma once
// Replays: what a player did in a run, frame by frame, and what the run started from, so the run
// can be played again exactly (headless runs are deterministic). A text file:
//
//   heft replay 1
//   level 0
//   weapon salami
//   force 1
//   revive 0
//   coins 0
//   click 30 game/uiCanvas/startInterface/play     the player tapped a button in that frame
//   steer 95 1 0                                   from that frame on: left held, right not
//   end 3600                                       the run's last frame
//
// Frames count from the game scene's first frame; a steer line gives the two controls as the
// physics saw them (pads, keys and code alike); lines starting with # are comments.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/module.h"

namespace heft {
class GameObject;
class World;
}  // namespace heft

namespace heft::app {

/// The version line a replay file starts with.
constexpr std::string_view kReplayHeader = "heft replay 1";

/// What a run starts from.
struct ReplayStart {
  int level = 0;
  std::string weapon = "salami";
  int force = 1;   // the weapon's forge level
  int revive = 0;  // the revive point the run starts at (open, with those before it)
  int coins = 0;
};

/// One thing the player did.
struct ReplayEvent {
  long frame = 0;
  bool click = false;               // a tap on the button at `path`; else a change of the controls
  bool left = false, right = false;
  std::string path;
};

struct Replay {
  ReplayStart start;
  std::vector<ReplayEvent> events;  // in frame order
  long endFrame = 0;
};

/// The file's text.
std::string writeReplay(const Replay& r);
/// Reads a replay; false with one line naming the line and what is wrong.
bool parseReplay(std::string_view text, Replay& out, std::string& error);

/// How a run ended, as a replay reports it.
struct RunEnd {
  bool flag = false;  // the level-passed panel shows
  int coins = 0;
  int stars = 0;      // stars collected in the level played
  double seconds = 0;
  bool weapon = false;  // there is a playing weapon, at `weaponAt`
  Vec3 weaponAt{0};
};
/// The end state of the run in `world` after `frames` frames of the game scene.
RunEnd runEnd(World& world, int level, long frames);
/// "flag reached, coins 21, stars 1, 52.30 s, weapon at (x, y, z)" (or "flag not reached, …").
std::string describe(const RunEnd& e);

/// Checks that the game can start the run (its level and weapon exist); false with the reason.
bool checkStart(World& world, const ReplayStart& start, std::string& error);
/// Writes the run's starting state into the save store of the freshly loaded game scene, before
/// its first frame: the level open and current, its points up to `revive` open, the weapon owned,
/// in use and forged to its level, the coins.
void applyStart(World& world, const ReplayStart& start);

/// Records what the player does in the game scene (scene `gameScene`); `replay()` holds it so far.
class ReplayRecorder final : public Module {
 public:
  explicit ReplayRecorder(int gameScene = 1);
  /// Starts listening to the interface's pointer clicks (call once the interface exists).
  void listenToClicks(World& world);
  void beginFrame(World& world) override;
  void physicsStep(World& world, float dt) override;
  void endFrame(World& world) override;
  const Replay& replay() const { return replay_; }
  /// How the recorded run ended (call after its last frame).
  RunEnd ended(World& world) const { return runEnd(world, replay_.start.level, replay_.endFrame + 1); }
  /// Writes the replay to `file`; false with the reason.
  bool save(const std::filesystem::path& file, std::string& error) const;

 private:
  Replay replay_;
  int gameScene_;
  bool started_ = false;
  long frame_ = -1;
  bool left_ = false, right_ = false;
};

/// Plays a replay's events back in the game scene, then asks the world to quit after its last
/// frame, with `ended()` telling the end state.
class ReplayPlayer final : public Module {
 public:
  explicit ReplayPlayer(Replay replay, int gameScene = 1);
  void beginFrame(World& world) override;
  void endFrame(World& world) override;
  bool finished() const { return finished_; }
  const RunEnd& ended() const { return end_; }
  /// Problems met on the way (a button that was not there), one line each.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  Replay replay_;
  int gameScene_;
  long frame_ = -1;
  size_t next_ = 0;
  bool finished_ = false;
  RunEnd end_;
  std::vector<std::string> problems_;
};

}  // namespace heft::app
