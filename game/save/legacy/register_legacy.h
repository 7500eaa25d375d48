#pragma once
// Registration of the older save components' types.

namespace heft::game {

/// Registers SaveGame, gamesaveManager, levelSaveManager, swordSaveManager, updateSave,
/// saveManager, ifversion, haveSaved, coinManager, savePoint, revivePointButton, getNowIntensify.
void registerLegacySaveTypes();

}  // namespace heft::game
