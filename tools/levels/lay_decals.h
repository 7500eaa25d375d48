#pragma once
// Lays decals into a level template. The template's decalYo objects (a box collider footprint and
// a material) and decalHey objects (an object to stamp) are run in a headless world built from the
// file, by the components' own makeDecal code, and what they made is written back into the file:
// a decalYo's quad as a MeshRenderer with a "surface" mesh under the decalYo's parent, a decalHey's
// copy of its object (the object's own entry, moved) under that object's parent. Each is named
// "<author>.decal"; a run first drops what an earlier run laid, so running it again (as after the
// template was generated anew) lays the same decals once. A decalYo with a corner over nothing
// lays nothing, and is reported.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace heft::levels {

/// What a run did.
struct DecalRun {
  int laid = 0;          // decals written
  int missed = 0;        // authors whose ray (or a corner's) hit nothing
  int replaced = 0;      // decals of an earlier run dropped first
  std::vector<std::string> notes;  // one line per author
};

/// The name a decal laid for the author `authorName` carries.
std::string decalName(const std::string& authorName);

/// Lays the decals of a template file's JSON into it. False with `error` when the file cannot be
/// built or a decal cannot be placed in it.
bool layDecals(nlohmann::json& file, const std::string& label, DecalRun& run, std::string& error);

/// Reads `in`, lays its decals and writes the result to `out` (which may be `in`).
bool layDecalsInFile(const std::filesystem::path& in, const std::filesystem::path& out, DecalRun& run,
                     std::string& error);

}  // namespace heft::levels
