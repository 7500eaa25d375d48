#pragma once
// The three figures that say whether a player can predict a weapon: how it comes to rest, where
// one press of the left control sends it, and how fast the right control turns it. Measured
// headless over many starts with small random offsets of pose, as a player's weapon lies after a
// landing. The weapon tests check these figures; `weapon_gallery --feel` prints them.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace heft::tools {

/// How long "one press" of the left control lasts: about what a player holds for one flip.
constexpr float kOnePressSeconds = 0.5f;
/// How long the right control is held to measure the turn.
constexpr float kTurnHoldSeconds = 1.0f;

struct FlipFigures {
  std::string name;
  int starts = 0;
  // Resting: dropped lying flat (flat side up or down, any heading, tilted a few degrees).
  int restPoses = 0;       // distinct resting poses seen (which face is down)
  float rolledShare = 0;   // share of drops after which its flip direction had turned round
  // One press from rest.
  float aheadShare = 0;    // share of presses after which it came to rest ahead of where it lay
  float keptShare = 0;     // share of presses (four in a row) that went on the way the first went
  float meanAhead = 0;     // mean distance travelled along the flip direction
  float sideSpread = 0;    // root-mean-square sideways distance from the flip's line
  float flippedShare = 0;  // share of presses that turned it end over end (its tips swapped)
  // The right control held from rest.
  float turnDegreesPerSecond = 0;  // mean heading change per second of holding (unsigned)
  float turnSpread = 0;            // standard deviation of that, degrees per second
};

/// Runs `starts` drops, presses and turns of the weapon template `name`, each from a pose drawn
/// from `seed`. The caller must have registered the physics and render types.
FlipFigures measureFlipFigures(std::string_view name, int starts, uint32_t seed);

}  // namespace heft::tools
