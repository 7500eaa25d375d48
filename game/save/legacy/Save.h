#pragma once
// Save: the older game-file record, kept under the same file name as newSave. The store only needs
// to recognise it; the tools print it.

#include <cstdint>
#include <string>
#include <vector>

namespace heft::game {

struct Save {
  /// Name of the weapon in use.
  std::string nowsword = "normalsword";
  /// Revive point of the current level.
  int32_t revivePoint = 0;
  /// Current level.
  int32_t nowlevel = 0;
  /// Coins.
  int32_t coin = 0;
  /// Revive point reached per level (12 entries).
  std::vector<int32_t> revivesaves = std::vector<int32_t>(12, 0);

  bool operator==(const Save&) const = default;
};

}  // namespace heft::game
