/*
 * Builds and reworks triangle meshes held as a vertex array plus indices, three per triangle.
 * fromArrays() filters its input, then computes normals and bounds; weld() merges vertices by
 * position and flatten() does the reverse, giving each triangle its own corners. Apart from
 * fromArrays(), the methods trust the indices to be in range. Code that edits vertices directly
 * must call markChanged() afterwards to refresh the bounds and the version.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/gl/gpu_mesh.h"

namespace heft {

Mesh::Mesh() = default;
Mesh::~Mesh() = default;

void Mesh::setGpu(std::unique_ptr<GpuMesh> gpu) { gpu_ = std::move(gpu); }

std::shared_ptr<Mesh> Mesh::fromArrays(const std::vector<Vec3>& positions, const std::vector<uint32_t>& triangles,
                                       const std::vector<Vec2>& uvs) {
  auto m = std::make_shared<Mesh>();
  m->vertices.resize(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    m->vertices[i].position = positions[i];
    if (i < uvs.size()) m->vertices[i].uv = uvs[i];
  }
  m->indices.reserve(triangles.size());
  // One or two leftover indices at the end are ignored.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    // Triangles naming a missing vertex are dropped rather than read out of range.
    if (triangles[i] >= positions.size() || triangles[i + 1] >= positions.size() || triangles[i + 2] >= positions.size())
      continue;
    m->indices.insert(m->indices.end(), {triangles[i], triangles[i + 1], triangles[i + 2]});
  }
  m->recalculateNormals();
  m->markChanged();
  return m;
}

void Mesh::markChanged() {
  ++version_;
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  Vec3 lo = vertices[0].position, hi = lo;
  for (const Vertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  bounds_ = {lo, hi};
}

// Sums the face normals around each vertex, so larger triangles pull harder. A vertex with no
// usable triangle keeps the normal it had.
void Mesh::recalculateNormals() {
  std::vector<Vec3> sum(vertices.size(), Vec3(0));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vec3& a = vertices[indices[i]].position;
    const Vec3& b = vertices[indices[i + 1]].position;
    const Vec3& c = vertices[indices[i + 2]].position;
    Vec3 n = glm::cross(b - a, c - a);  // length = twice the area: area weighting for free
    for (int k = 0; k < 3; ++k) sum[indices[i + size_t(k)]] += n;
  }
  for (size_t i = 0; i < vertices.size(); ++i) {
    float len = glm::length(sum[i]);
    if (len > 1e-12f) vertices[i].normal = sum[i] / len;
  }
}

void Mesh::weld() {
  std::map<std::tuple<long, long, long>, uint32_t> seen;
  std::vector<Vertex> out;
  std::vector<uint32_t> remap(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vec3& p = vertices[i].position;
    // Positions are compared on a grid of 0.00001 units: x = 1.000001 and x = 1.000004 both round
    // to 100000 and merge. The first vertex found supplies the uv and other data, so uv seams are
    // lost.
    const auto key = std::make_tuple(std::lround(p.x * 1e5), std::lround(p.y * 1e5), std::lround(p.z * 1e5));
    auto [it, fresh] = seen.emplace(key, uint32_t(out.size()));
    if (fresh) out.push_back(vertices[i]);
    remap[i] = it->second;
  }
  for (uint32_t& i : indices) i = remap[i];
  vertices = std::move(out);
  recalculateNormals();  // smooth normals of the merged corners; the look comes from `faceted`
  faceted = true;
  markChanged();
}

// Gives every triangle three vertices sharing its face normal, so a cube of 8 vertices and 12
// triangles grows to 36 vertices. Corners keep their uv. Version and bounds are not updated here.
void Mesh::flatten() {
  std::vector<Vertex> out;
  out.reserve(indices.size());
  std::vector<uint32_t> idx;
  idx.reserve(indices.size());
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vertex a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
    Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    float len = glm::length(n);
    if (len < 1e-12f) continue;  // degenerate: nothing to draw
    n /= len;
    a.normal = b.normal = c.normal = n;
    for (const Vertex& v : {a, b, c}) {
      idx.push_back(uint32_t(out.size()));
      out.push_back(v);
    }
  }
  vertices = std::move(out);
  indices = std::move(idx);
}

}  // namespace heft
