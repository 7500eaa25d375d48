/*
 * Builds the record a first start begins with, taking weapon names from the header's fixed list
 * and array sizes from its constants, so the result also serves as the reference shape for loaded
 * records.
 */
#include "game/save/new_save.h"

#include <string>

namespace heft::game {

std::vector<sword> newSwordTable() {
  std::vector<sword> table;
  table.reserve(kSwordCount);
  for (int32_t i = 0; i < kSwordCount; ++i) table.push_back({std::string(kSwordNames[i]), i == 0 || i == 4, 1, 1});
  return table;
}

newSave makeNewSave() {
  newSave s;
  s.coin = 0;
  s.star = 0;
  s.nowsword = 4;
  s.nowlevel = 0;
  s.nowrevivePoint = 0;
  s.reviveInLevel.assign(kSaveLevels, 0);
  s.swords = newSwordTable();
  s.levelsaves = BoolGrid(kSaveLevels, kRevivePointsPerLevel);
  s.levelsaves.set(0, 0, true);
  s.starsaves = BoolGrid(kSaveLevels, kStarsPerLevel);
  return s;
}

}  // namespace heft::game
