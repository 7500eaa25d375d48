#pragma once
// The older three files' format: Save (game file), levelSave (level file) and swordSave (weapon
// file) as MS-NRBF object graphs laid out exactly as the standard .NET writer lays them out, and
// back through the hardened reader. Decoding checks the root's class, every member's type and the
// lengths the records have (12 revive entries, 12 × 5 and 12 × 3 grids, 10 weapons); anything else
// fails with a message. Values out of range are repaired by the *Ranges functions, not refused.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/io/nrbf_graph.h"
#include "game/save/legacy/Save.h"
#include "game/save/legacy/levelSave.h"
#include "game/save/legacy/swordSave.h"
#include "game/save/new_save.h"

namespace heft::game {

/// The record classes of the older files with their member types (for streams without types).
std::span<const nrbf::ClassInfo> legacyRecordClasses();

/// The object graph and file bytes of the level and weapon records (the game file's are in save_format.h).
nrbf::Graph levelSaveGraph(const levelSave& record);
nrbf::Graph swordSaveGraph(const swordSave& record);
std::vector<uint8_t> encodeLevelSave(const levelSave& record);
std::vector<uint8_t> encodeSwordSave(const swordSave& record);

/// Reads a file's bytes as that record, with the checked lengths; false with `error` otherwise.
bool decodeLegacyGameFile(std::span<const uint8_t> bytes, Save& out, std::string& error);
bool decodeLevelSaveFile(std::span<const uint8_t> bytes, levelSave& out, std::string& error);
bool decodeSwordSaveFile(std::span<const uint8_t> bytes, swordSave& out, std::string& error);
/// True if the bytes decode as the current record (newSave), which older code must never replace.
bool holdsNewRecord(std::span<const uint8_t> bytes);

/// Brings indices into range (level 0-11, revive points 0-4, weapon 0-9, force 1-50), returning
/// what was repaired ("" if nothing); other components index tables and name objects with them.
std::string repairSaveRanges(Save& record);
std::string repairSwordSaveRanges(swordSave& record);

/// The upgrade levels a weapon can reach.
constexpr int32_t kMinForce = 1;
constexpr int32_t kMaxForce = 50;

}  // namespace heft::game
