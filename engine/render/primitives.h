#pragma once
// Mesh primitives with normals and texture coordinates, centred on the origin unless said
// otherwise. Curved shapes are drawn faceted (Mesh::faceted: lit with one normal per triangle)
// unless `smooth` is set: the game's look is flat-shaded low-poly. Their vertex normals are the
// smooth surface normals either way.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace heft::primitives {

/// Box of the given size; with bevel > 0 every edge is chamfered by that much.
std::shared_ptr<Mesh> box(Vec3 size = {1, 1, 1}, float bevel = 0);
/// Latitude-longitude sphere.
std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 16, int rings = 10, bool smooth = false);
/// Cylinder along y with caps.
std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 1, int segments = 16, bool smooth = false);
/// Capsule along y; `height` is the whole length including both hemispheres.
std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2, int segments = 16, int rings = 8, bool smooth = false);
/// Cone along y: base of `radius` at -height/2, tip at +height/2.
std::shared_ptr<Mesh> cone(float radius = 0.5f, float height = 1, int segments = 16, bool smooth = false);
/// Ramp: bottom at y = -size.y/2, rising from the front edge (z = -size.z/2) to the full height
/// at the back (z = +size.z/2).
std::shared_ptr<Mesh> wedge(Vec3 size = {1, 1, 1});
/// Torus around the y axis: ring `radius`, tube `tube`.
std::shared_ptr<Mesh> torus(float radius = 0.5f, float tube = 0.2f, int segments = 24, int sides = 12, bool smooth = false);
/// Horizontal plane (normal +y) of size.x by size.y, split into `subdivisions` squares per side.
std::shared_ptr<Mesh> plane(Vec2 size = {10, 10}, int subdivisions = 1);
/// Upright quad in the xy plane facing -z (towards a camera looking along +z).
std::shared_ptr<Mesh> quad(Vec2 size = {1, 1});
/// A 2D outline (xy, counter-clockwise, simple polygon) extruded along z by `depth`, centred;
/// bevel > 0 chamfers the front and back edges. Empty mesh if the outline has fewer than 3 points.
/// Its corners are welded (Mesh::weld), so it is drawn faceted with approximate texture coordinates;
/// the same goes for a bevelled box.
std::shared_ptr<Mesh> extrusion(const std::vector<Vec2>& outline, float depth = 1, float bevel = 0);

/// Triangulates a simple polygon (counter-clockwise) by ear clipping: index triples into it.
std::vector<uint32_t> triangulate(const std::vector<Vec2>& polygon);

}  // namespace heft::primitives
