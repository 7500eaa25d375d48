#pragma once
// Static mesh merging: the course of a level is many boxes that never move or change. Merging
// those that share a material into one mesh per spatial chunk turns a draw per tile into a few
// draws for the whole course, while culling still works chunk by chunk.

#include <string>
#include <vector>

namespace heft {

class GameObject;
class World;

/// What counts as static, and how big a merged piece may be.
struct StaticMergeOptions {
  /// Component kinds (registered type names, or a base of them) that leave an object's transform
  /// and renderer alone; an object with any other component, under one, or beside one (a sibling
  /// of it or of what lies under it), is left as it is.
  std::vector<std::string> inertTypes{"MeshRenderer", "Collider"};
  /// Edge of the square (x, z, in the root's space) that one merged mesh covers.
  float chunkSize = 64;
};

/// Merges the static, opaque mesh renderers under `root` into one mesh per material, shadow
/// switches, layer and chunk, drawn by new children of `root`; the originals are disabled (their
/// objects and colliders stay). Groups of one mesh (one instanced draw already) are left alone. Returns the renderers merged.
int mergeStaticMeshes(World& world, GameObject& root, const StaticMergeOptions& options = {});

}  // namespace heft
