#pragma once
// levelSave: the older level file's record, the open revive points and collected stars per level.

#include "game/save/bool_grid.h"
#include "game/save/new_save.h"

namespace heft::game {

struct levelSave {
  /// [level, point]: that revive point is open; [level, 0] open means the level is unlocked.
  BoolGrid levelsaves{kSaveLevels, kRevivePointsPerLevel};
  /// [level, star]: that star has been collected.
  BoolGrid starsaves{kSaveLevels, kStarsPerLevel};

  bool operator==(const levelSave&) const = default;
};

/// A new level record: everything closed except levelsaves[0, 0].
levelSave makeNewLevelSave();

}  // namespace heft::game
