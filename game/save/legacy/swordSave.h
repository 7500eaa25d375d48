#pragma once
// swordSave: the older weapon file's record, a table of weapons and the one in use.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/save/sword.h"

namespace heft::game {

/// Entries of the older weapon table.
constexpr int32_t kLegacySwordCount = 10;

/// The older weapons in their fixed order: index → template name.
constexpr std::array<std::string_view, kLegacySwordCount> kLegacySwordNames = {
    "normalsword", "longsword", "axe", "scythe", "roadcap", "roadcapp", "pig", "hardman", "superhardman", "cow"};

struct swordSave {
  /// One entry per weapon (a bare record has 4 empty slots until the table replaces them).
  std::vector<sword> swords = std::vector<sword>(4);
  /// Index into swords of the weapon in use.
  int32_t nowsword = 0;

  bool operator==(const swordSave&) const = default;
};

/// A new weapon record: the 10-entry table, weapons 0 and 4 owned, all at hp 1 and force 1, weapon 0 in use.
swordSave makeNewSwordSave();

}  // namespace heft::game
