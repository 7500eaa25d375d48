#pragma once
// A model of a first-time player, to judge whether a level can be played by a person. It sees
// only what a player sees, a fifth of a second late: where the weapon lies and which way it
// points, the campfires and the flag ahead, and which panel is open. It acts only through the
// interface, with its fingers on the two pads and taps on the panels' buttons.
//
// The careful player lets the weapon settle; if the way it would flip is off the course, it turns
// it with the right pad, else it flips it with the left one, holding until it sees the weapon has
// stood up. The blind player holds the left pad and lets go now and then. Both retry from the
// campfire after a death and light a closed campfire by watching its video.

#include <cstdint>
#include <filesystem>
#include <string>

namespace heft::app {

/// How the modelled player plays.
struct PlayerStyle {
  bool blind = false;        // hold left, let go now and then
  float reactionSeconds = 0.2f;
  uint32_t seed = 1;         // the player's own small noise
  int tries = 3;             // the first go and two retries
  float giveUpSeconds = 420;  // of game time, all tries together
};

/// How one play of a level went.
struct PlaytestResult {
  bool reachedFlag = false;
  bool reachedFirstCampfire = false;
  int triesUsed = 0;          // 1: the first go
  float gameSeconds = 0;
  int coins = 0;              // the coins the save holds at the end
  std::string story;          // a line per try
};

struct Replay;
struct ReplayStart;

/// Plays level `level` with the salami from a save that has just reached it (a new save for level
/// 0), in a fresh headless game whose files live in `dir`.
PlaytestResult playtestLevel(int level, const PlayerStyle& style, const std::filesystem::path& dir);
/// The same from `start` (level, weapon, forge level, campfire, coins); with `recorded`, what the
/// player did is recorded there as a replay.
PlaytestResult playtestLevel(const ReplayStart& start, const PlayerStyle& style, const std::filesystem::path& dir,
                             Replay* recorded);

}  // namespace heft::app
