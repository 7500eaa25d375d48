#pragma once
// The layers of the game's scene contract, in one place (assets/project.json names them).

#include <cstdint>

namespace heft::game {

/// Pick-ups (coins, stars): rays that look for the ground pass through them.
inline constexpr int kPickupLayer = 2;
/// The player's weapon and all its parts while it is in play: contact handlers know it by this.
inline constexpr int kWeaponLayer = 10;
/// The weapon while the revival carries it back: no contact handler reacts to it.
inline constexpr int kRevivalLayer = 12;
/// Drawn only by the sword camera.
inline constexpr int kSwordCameraLayer = 13;
/// Roaches.
inline constexpr int kRoachLayer = 14;

/// The mask bit of a layer.
inline constexpr uint32_t layerBit(int layer) { return 1u << layer; }

}  // namespace heft::game
