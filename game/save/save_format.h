#pragma once
// The save file's format: newSave (and the older Save) as an MS-NRBF object graph, exactly as the
// standard .NET writer lays it out, and back. Decoding fails cleanly, with a message, on anything
// that is not the expected graph (wrong root class, missing member, wrong type).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/nrbf_graph.h"
#include "game/save/legacy/Save.h"
#include "game/save/new_save.h"

namespace heft::game {

/// The library (assembly) name under which the game's record classes are written.
extern const std::string_view kSaveLibrary;

/// The record classes with their member types (newSave, sword, Save), for reading streams written
/// without member types.
std::span<const nrbf::ClassInfo> saveRecordClasses();

/// The object graph of a record.
nrbf::Graph newSaveGraph(const newSave& record, std::string_view library = kSaveLibrary);
nrbf::Graph legacySaveGraph(const Save& record, std::string_view library = kSaveLibrary);
/// The file bytes of a record.
std::vector<uint8_t> encodeNewSave(const newSave& record, std::string_view library = kSaveLibrary);
std::vector<uint8_t> encodeLegacySave(const Save& record, std::string_view library = kSaveLibrary);

/// Maps a decoded graph onto a record; false with `error` if it is not one. Null arrays read as
/// empty ones and null weapon entries as empty entries (the store repairs the shape).
bool decodeNewSave(const nrbf::Graph& graph, newSave& out, std::string& error);
bool decodeLegacySave(const nrbf::Graph& graph, Save& out, std::string& error);

/// Maps what can be mapped of a newSave graph: a member that is missing or of another type takes
/// the new record's value and is named in `problems` (one line each), the rest is kept. False
/// (with the reason in `problems`) only when the root is not a newSave at all.
bool salvageNewSave(const nrbf::Graph& graph, newSave& out, std::vector<std::string>& problems);

/// What a save file holds.
struct SaveFileContent {
  enum class Kind { NewSave, LegacySave };
  Kind kind = Kind::NewSave;
  newSave record;
  Save legacy;
  /// Members of a newSave that could not be mapped and took their new-record values ("" none).
  std::vector<std::string> salvaged;
};
/// Reads the bytes of a save file holding either record; false with `error` otherwise. A newSave
/// with members that cannot be mapped is salvaged (see salvageNewSave) and listed in `salvaged`.
bool decodeSaveFile(std::span<const uint8_t> bytes, SaveFileContent& out, std::string& error);
/// Reads the bytes of a save file that must hold a newSave.
bool decodeNewSaveFile(std::span<const uint8_t> bytes, newSave& out, std::string& error);

}  // namespace heft::game
