#pragma once
// Mesh: triangles with positions, normals and texture coordinates, built from primitives or by
// code at run time. Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the
// surface (the side that is drawn).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace heft {

struct GpuMesh;

/// One corner of a triangle.
struct Vertex {
  Vec3 position{0, 0, 0};
  Vec3 normal{0, 1, 0};
  Vec2 uv{0, 0};
};

/// Axis-aligned box around a mesh in its own space.
struct Bounds {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 extents() const { return (max - min) * 0.5f; }
};

class Mesh {
 public:
  Mesh();
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  /// A mesh from positions and triangles (three indices each), with optional texture
  /// coordinates (one per position); normals are computed from the triangles.
  static std::shared_ptr<Mesh> fromArrays(const std::vector<Vec3>& positions, const std::vector<uint32_t>& triangles,
                                          const std::vector<Vec2>& uvs = {});

  /// The vertices and the triangle list; call markChanged() after editing them.
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;

  /// Drawn flat-shaded: each triangle lit with its own plane's normal (found while drawing), so
  /// shared, smooth vertices still give the faceted low-poly look.
  bool faceted = false;

  /// Recomputes the bounds and schedules a new GPU upload; call after editing the arrays.
  void markChanged();
  /// Smooth normals: each vertex gets the area-weighted average of its triangles' normals.
  void recalculateNormals();
  /// Merges corners at the same place into one vertex (keeping the first one's texture
  /// coordinates) and marks the mesh faceted, so it still looks flat: far fewer vertices to draw
  /// for shapes made of many small faces. Texture coordinates across merged edges are approximate.
  void weld();
  /// Unshares the vertices: every triangle gets its own three with the triangle's normal.
  void flatten();

  /// Bounds as of the last markChanged().
  const Bounds& bounds() const { return bounds_; }
  /// Grows on each markChanged(); the renderer re-uploads when it differs from its copy.
  uint32_t version() const { return version_; }
  size_t triangleCount() const { return indices.size() / 3; }

  /// The GPU copy (renderer internal; null until first drawn).
  GpuMesh* gpu() const { return gpu_.get(); }
  void setGpu(std::unique_ptr<GpuMesh> gpu);

 private:
  Bounds bounds_;
  uint32_t version_ = 1;
  std::unique_ptr<GpuMesh> gpu_;
};

}  // namespace heft
