#pragma once
// newSave: the player's whole progress, the one record of the save file.

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/save/bool_grid.h"
#include "game/save/sword.h"

namespace heft::game {

/// Room in the record: 12 levels of 5 revive points and 3 stars, and 15 weapons.
constexpr int32_t kSaveLevels = 12;
constexpr int32_t kRevivePointsPerLevel = 5;
constexpr int32_t kStarsPerLevel = 3;
constexpr int32_t kSwordCount = 15;

/// The weapons in their fixed order: index → template name.
constexpr std::string_view kSwordNames[kSwordCount] = {
    "normalsword", "longsword", "axe",      "scythe",  "salami",  "banana",     "smartphone", "pizza",
    "hotdog",      "sandwich",  "cop",      "cleaver", "organic", "chickenleg", "money"};

struct newSave {
  /// Index into swords of the weapon in use.
  int32_t nowsword = 0;
  /// Revive point of the current level where the weapon is placed on (re)start; 0 is the start.
  int32_t nowrevivePoint = 0;
  /// Current level, 0-based.
  int32_t nowlevel = 0;
  /// Coins held.
  int32_t coin = 0;
  /// Collected stars, as last counted by getstaraccount.
  int32_t star = 0;
  /// Per level, the revive point reached last in it.
  std::vector<int32_t> reviveInLevel = std::vector<int32_t>(kSaveLevels, 0);
  /// One entry per weapon (a bare record has 4 empty slots until the weapon table replaces them).
  std::vector<sword> swords = std::vector<sword>(4);
  /// [level, point]: that revive point is open; [level, 0] open means the level is unlocked.
  BoolGrid levelsaves{kSaveLevels, kRevivePointsPerLevel};
  /// [level, star]: that star has been collected.
  BoolGrid starsaves{kSaveLevels, kStarsPerLevel};

  bool operator==(const newSave&) const = default;
};

/// The 15-entry weapon table of a new record: weapons 0 and 4 owned, every one at hp 1, force 1.
std::vector<sword> newSwordTable();
/// A new record with the defaults: weapon 4 in use, level 0, point 0, no coins or stars, only
/// levelsaves[0, 0] open.
newSave makeNewSave();

}  // namespace heft::game
