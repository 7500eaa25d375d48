#pragma once
// The weapon gallery: every weapon template copied into one small world, lying on a floor in the
// order of the save's weapon table, with a camera, a sun and a sky built by code. Used by the
// gallery tool (a screenshot for people) and by the weapon tests (a screenshot checked by code).

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace heft {
class Camera;
class GameObject;
class World;
}  // namespace heft

namespace heft::tools {

/// Columns of the gallery's grid; rows follow from the weapon count.
constexpr int kGalleryColumns = 3;

struct GalleryWeapon {
  std::string name;
  GameObject* object = nullptr;  // the copy lying in the gallery, or nullptr if its template is missing
  Vec3 cell;                     // the middle of its place on the floor
};

struct Gallery {
  Camera* camera = nullptr;
  std::vector<GalleryWeapon> weapons;
  /// Missing templates and contract breaches, one line each.
  std::vector<std::string> problems;
};

/// The pose a weapon rests in: its flat side (local x) up, its length (local y) along world +x,
/// so its "1head" end points to the right of the gallery camera.
Quat lyingFlatPose();

/// Builds the gallery into the world's active scene: a floor with a collider, the camera, the
/// light and the environment, and a copy of each weapon held just above its cell (the physics
/// lets it settle once the world runs). The world needs the physics and render types registered.
Gallery buildWeaponGallery(World& world);

}  // namespace heft::tools
