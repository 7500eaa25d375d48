#pragma once
// Pictures for the weapon list: each weapon template rendered alone, lying on a diagonal with its
// flat side to the camera, on a transparent background; the two frame pictures of the list's
// select controls (a selectable weapon, the weapon in use) and a coin icon.

#include <filesystem>
#include <string>
#include <vector>

namespace heft {
class World;
}

namespace heft::tools {

/// Renders `<name>.png` for every weapon into `dir` with the world's render module (the world
/// needs the physics and render types registered and a render module of a square size). Returns
/// the problems, one line each (a missing template, a file that could not be written).
std::vector<std::string> renderWeaponIcons(World& world, const std::filesystem::path& dir);

/// Writes frame_select.png and frame_inuse.png (rounded rings) and coin.png, `px` square, into `dir`.
std::vector<std::string> writeShopPictures(const std::filesystem::path& dir, int px);

}  // namespace heft::tools
