#pragma once
// sword: one weapon's entry in the save record. The weapons are in a fixed order and the index is
// the weapon's identity everywhere (nowsword, the shop's swordNumber, the forge's powerSword).

#include <cstdint>
#include <string>

namespace heft::game {

struct sword {
  /// The weapon's name, also the name of its object template among the game's resources.
  std::string name;
  /// The player owns the weapon.
  bool unlock = false;
  /// Always 1; stored and never read.
  int32_t hp = 0;
  /// Upgrade level, 1 to 50; the steering force of the weapon in use derives from it.
  int32_t force = 0;
  bool operator==(const sword&) const = default;
};

}  // namespace heft::game
