#pragma once
// Where the game's data files are: --assets DIR, else HEFT_ASSET_DIR, else the source tree's
// assets/ folder that the build recorded.

#include <filesystem>
#include <string_view>

namespace heft::assets {

/// The asset root directory.
const std::filesystem::path& root();
/// Overrides the root (command line, tests).
void setRoot(const std::filesystem::path& dir);
/// A path inside the root ("materials/grass.json").
std::filesystem::path path(std::string_view relative);
/// Where build-time generated data goes (generated sounds): HEFT_GENERATED_DIR, else the build's.
const std::filesystem::path& generatedRoot();

}  // namespace heft::assets
