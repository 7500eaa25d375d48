/*
 * Generates meshes from sizes and counts. Curved shapes hand a formula over u and v to grid(),
 * flat polygons go through face() and round ends through cap(); each appends to the same Mesh, so
 * a shape is a sequence of such calls closed by markChanged(), finish() or, for extrusions,
 * weld(). Triangles must face outwards, which grid() gets from the direction in which the formula
 * runs and face() from a given outward vector.
 */
#include "engine/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace heft::primitives {
namespace {

constexpr float kPi = 3.14159265358979f;

struct SurfacePoint {
  Vec3 position;
  Vec3 normal;
};

// Appends an (nu+1) x (nv+1) grid of f(u, v), u and v in [0, 1]. The triangles face along
// dP/dv x dP/du; degenerate ones (at poles and tips) are left out.
void grid(Mesh& m, int nu, int nv, const std::function<SurfacePoint(float, float)>& f) {
  // Indices are offset by what the mesh already holds, so several calls can build one shape. The
  // columns u = 0 and u = 1 both get vertices, even where they meet on a round shape, so texture
  // coordinates don't run backwards across the seam.
  const uint32_t base = uint32_t(m.vertices.size());
  for (int j = 0; j <= nv; ++j)
    for (int i = 0; i <= nu; ++i) {
      float u = float(i) / float(nu), v = float(j) / float(nv);
      SurfacePoint p = f(u, v);
      m.vertices.push_back({p.position, p.normal, {u, v}});
    }
  auto at = [&](int i, int j) { return base + uint32_t(j * (nu + 1) + i); };
  auto tri = [&](uint32_t a, uint32_t b, uint32_t c) {
    const Vec3 &pa = m.vertices[a].position, &pb = m.vertices[b].position, &pc = m.vertices[c].position;
    // Relative test: pole and tip triangles are slivers of rounding error, not real area.
    const float area2 = glm::length(glm::cross(pb - pa, pc - pa));
    // The doubled area over the two edge lengths is the sine of the angle between them, so the
    // limit doesn't depend on the mesh's size. A zero-length edge gives 0 <= 0 and is dropped too.
    if (area2 <= 1e-5f * glm::length(pb - pa) * glm::length(pc - pa)) return;
    m.indices.insert(m.indices.end(), {a, b, c});
  };
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i) {
      tri(at(i, j), at(i, j + 1), at(i + 1, j + 1));
      tri(at(i, j), at(i + 1, j + 1), at(i + 1, j));
    }
}

// Appends a planar convex polygon as a fan, wound so that it faces `outward`.
void face(Mesh& m, const std::vector<Vec3>& pts, Vec3 outward, const std::vector<Vec2>& uvs = {}) {
  if (pts.size() < 3) return;
  // The first three points set the plane, so they must not lie on one line: normalize would divide
  // by zero.
  Vec3 n = glm::cross(pts[1] - pts[0], pts[2] - pts[0]);
  bool reverse = glm::dot(n, outward) < 0;
  Vec3 normal = glm::normalize(reverse ? -n : n);
  const uint32_t base = uint32_t(m.vertices.size());
  for (size_t i = 0; i < pts.size(); ++i) m.vertices.push_back({pts[i], normal, i < uvs.size() ? uvs[i] : Vec2(0)});
  for (uint32_t i = 1; i + 1 < pts.size(); ++i) {
    if (reverse) m.indices.insert(m.indices.end(), {base, base + i + 1, base + i});
    else m.indices.insert(m.indices.end(), {base, base + i, base + i + 1});
  }
}

// A disc cap at height y facing up (+y) or down.
void cap(Mesh& m, float radius, float y, int segments, bool up) {
  const uint32_t center = uint32_t(m.vertices.size());
  Vec3 n(0, up ? 1 : -1, 0);
  m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * kPi * float(i) / float(segments);
    m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
  }
  for (int i = 0; i < segments; ++i) {
    uint32_t a = center + 1 + uint32_t(i), b = a + 1;
    // The angle runs from +x to +z, so (center, a, b) faces down; a top cap swaps the two.
    if (up) m.indices.insert(m.indices.end(), {center, b, a});
    else m.indices.insert(m.indices.end(), {center, a, b});
  }
}

std::shared_ptr<Mesh> finish(std::shared_ptr<Mesh> m, bool smooth) {
  // Faceted shapes keep their shared vertices (a third of the vertex work); the renderer gives
  // each triangle its own normal.
  m->faceted = !smooth;
  m->markChanged();
  return m;
}

// Positive for a counter-clockwise outline: the unit square (0,0), (1,0), (1,1), (0,1) gives (0 +
// 1 + 1 + 0) / 2 = 1.
float signedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2 &u = p[i], &v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// The outline moved inwards by `d` along each corner's bisector (mitred).
std::vector<Vec2> inset(const std::vector<Vec2>& p, float d) {
  // The normals below point to the left of the edges, which is inside only when the outline is
  // counter-clockwise.
  std::vector<Vec2> out(p.size());
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 e1 = p[i] - p[(i + n - 1) % n], e2 = p[(i + 1) % n] - p[i];
    Vec2 n1 = glm::normalize(Vec2(-e1.y, e1.x)), n2 = glm::normalize(Vec2(-e2.y, e2.x));
    Vec2 mid = n1 + n2;
    mid = glm::length(mid) < 1e-6f ? n1 : glm::normalize(mid);
    // Dividing by c makes each edge, not the corner, move by d: at a square corner c is 0.707, so
    // with d = 0.1 the corner (0,0) goes to (0.1, 0.1). The floor of 0.25 limits the shift at
    // sharp corners to 4d.
    float c = std::max(0.25f, glm::dot(mid, n1));
    out[i] = p[i] + mid * (d / c);
  }
  return out;
}

}  // namespace

// Cuts off one convex corner that holds no other point at a time until three are left. It expects
// a counter-clockwise outline and returns n - 2 triangles as indices into `poly`, 4 for a hexagon.
std::vector<uint32_t> triangulate(const std::vector<Vec2>& poly) {
  std::vector<uint32_t> out;
  const size_t n = poly.size();
  if (n < 3) return out;
  std::vector<uint32_t> ring(n);
  for (size_t i = 0; i < n; ++i) ring[i] = uint32_t(i);
  auto inside = [](Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross2(b - a, p - a) >= 0 && cross2(c - b, p - b) >= 0 && cross2(a - c, p - c) >= 0;
  };
  size_t guard = 0;
  while (ring.size() > 3 && guard < n * n) {
    bool clipped = false;
    for (size_t i = 0; i < ring.size(); ++i, ++guard) {
      uint32_t ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i], ic = ring[(i + 1) % ring.size()];
      Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
      if (cross2(b - a, c - b) <= 1e-9f) continue;  // reflex or flat corner: not an ear
      bool empty = true;
      for (uint32_t k : ring)
        if (k != ia && k != ib && k != ic && inside(poly[k], a, b, c)) {
          empty = false;
          break;
        }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      // Only the ring shrinks; its entries still index `poly`. The search restarts because the
      // neighbours' angles have changed.
      ring.erase(ring.begin() + long(i));
      clipped = true;
      break;
    }
    if (!clipped) break;
  }
  if (ring.size() > 3) {
    // Not a simple polygon: close what is left with a fan rather than loop forever.
    for (size_t i = 1; i + 1 < ring.size(); ++i) out.insert(out.end(), {ring[0], ring[i], ring[i + 1]});
  } else if (ring.size() == 3) {
    out.insert(out.end(), {ring[0], ring[1], ring[2]});
  }
  return out;
}

std::shared_ptr<Mesh> box(Vec3 size, float bevel) {
  Vec3 h = size * 0.5f;
  bevel = std::clamp(bevel, 0.f, 0.49f * std::min({size.x, size.y, size.z}));
  if (bevel > 0) {
    float b = bevel;
    // The eight points already cut the edges that run along z; extrusion bevels the rest. The 32
    // corners are these 8 on four rings, two at the walls' ends and two inset at the caps.
    std::vector<Vec2> outline = {{-h.x + b, -h.y}, {h.x - b, -h.y}, {h.x, -h.y + b}, {h.x, h.y - b},
                                 {h.x - b, h.y},   {-h.x + b, h.y}, {-h.x, h.y - b}, {-h.x, -h.y + b}};
    return extrusion(outline, size.z, bevel);  // welded: 32 corners instead of 112
  }
  auto m = std::make_shared<Mesh>();
  // Each face: centre, U and V half axes with dV x dU pointing out.
  struct Face {
    Vec3 n, u, v;
  };
  const Face faces[6] = {{{1, 0, 0}, {0, 0, h.z}, {0, h.y, 0}},  {{-1, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}},
                         {{0, 1, 0}, {h.x, 0, 0}, {0, 0, h.z}},  {{0, -1, 0}, {-h.x, 0, 0}, {0, 0, h.z}},
                         {{0, 0, 1}, {-h.x, 0, 0}, {0, h.y, 0}}, {{0, 0, -1}, {h.x, 0, 0}, {0, h.y, 0}}};
  for (const Face& f : faces) {
    Vec3 c = f.n * h;
    grid(*m, 1, 1, [&](float u, float v) { return SurfacePoint{c + f.u * (u * 2 - 1) + f.v * (v * 2 - 1), f.n}; });
  }
  m->markChanged();
  return m;
}

std::shared_ptr<Mesh> sphere(float r, int segments, int rings, bool smooth) {
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  auto m = std::make_shared<Mesh>();
  grid(*m, segments, rings, [&](float u, float v) {
    // theta runs from the bottom pole up; running down would turn dV x dU, and with it the
    // triangles, inwards.
    float phi = u * 2 * kPi, theta = v * kPi;
    Vec3 n(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi));
    return SurfacePoint{n * r, n};
  });
  return finish(m, smooth);
}

std::shared_ptr<Mesh> cylinder(float r, float height, int segments, bool smooth) {
  segments = std::max(3, segments);
  auto m = std::make_shared<Mesh>();
  float hh = height * 0.5f;
  grid(*m, segments, 1, [&](float u, float v) {
    float phi = u * 2 * kPi;
    Vec3 n(std::cos(phi), 0, std::sin(phi));
    return SurfacePoint{{r * n.x, -hh + v * height, r * n.z}, n};
  });
  cap(*m, r, hh, segments, true);
  cap(*m, r, -hh, segments, false);
  return finish(m, smooth);
}

std::shared_ptr<Mesh> capsule(float r, float height, int segments, int rings, bool smooth) {
  segments = std::max(3, segments);
  // 8 rings give half = 4 and 9 rows: 4 per hemisphere and one for the band.
  int half = std::max(1, rings / 2);
  // The height includes both round ends: 2 with radius 0.5 leaves 0.5 here. Below two radii this
  // is 0 and the shape is a plain sphere.
  float c = std::max(0.f, height * 0.5f - r);  // distance from the centre to each hemisphere's centre
  auto m = std::make_shared<Mesh>();
  const int nv = 2 * half + 1;  // bottom hemisphere, the cylinder band, top hemisphere
  grid(*m, segments, nv, [&](float u, float v) {
    // Recovers the row number from v; rounding absorbs the float error. Rows half and half + 1
    // both lie on the equator, one at -c and one at +c, and the band spans them.
    int j = int(std::lround(v * float(nv)));
    float theta, offset;
    if (j <= half) {
      theta = float(j) / float(half) * kPi * 0.5f;
      offset = -c;
    } else {
      theta = kPi * 0.5f + float(j - half - 1) / float(half) * kPi * 0.5f;
      offset = c;
    }
    float phi = u * 2 * kPi;
    Vec3 n(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi));
    return SurfacePoint{n * r + Vec3(0, offset, 0), n};
  });
  return finish(m, smooth);
}

std::shared_ptr<Mesh> cone(float r, float height, int segments, bool smooth) {
  segments = std::max(3, segments);
  auto m = std::make_shared<Mesh>();
  float hh = height * 0.5f;
  // Makes the normal perpendicular to the side: the line to the tip runs (-r, height), and -r + (r
  // / height) * height is 0.
  float slope = r / std::max(1e-6f, height);
  grid(*m, segments, 1, [&](float u, float v) {
    float phi = u * 2 * kPi;
    Vec3 n = glm::normalize(Vec3(std::cos(phi), slope, std::sin(phi)));
    return SurfacePoint{{(1 - v) * r * std::cos(phi), -hh + v * height, (1 - v) * r * std::sin(phi)}, n};
  });
  cap(*m, r, -hh, segments, false);
  return finish(m, smooth);
}

std::shared_ptr<Mesh> wedge(Vec3 size) {
  Vec3 h = size * 0.5f;
  auto m = std::make_shared<Mesh>();
  Vec3 fl(-h.x, -h.y, -h.z), fr(h.x, -h.y, -h.z), bl(-h.x, -h.y, h.z), br(h.x, -h.y, h.z);
  Vec3 tl(-h.x, h.y, h.z), tr(h.x, h.y, h.z);
  const std::vector<Vec2> q = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  face(*m, {fl, fr, br, bl}, {0, -1, 0}, q);
  face(*m, {bl, br, tr, tl}, {0, 0, 1}, q);
  // The outward vector is perpendicular to the ramp, which rises along (0, size.y, size.z): the
  // dot product cancels to 0.
  face(*m, {fl, fr, tr, tl}, {0, size.z, -size.y}, q);
  face(*m, {fl, bl, tl}, {-1, 0, 0}, {{0, 0}, {1, 0}, {1, 1}});
  face(*m, {fr, br, tr}, {1, 0, 0}, {{1, 0}, {0, 0}, {0, 1}});
  m->markChanged();
  return m;
}

std::shared_ptr<Mesh> torus(float radius, float tube, int segments, int sides, bool smooth) {
  segments = std::max(3, segments);
  sides = std::max(3, sides);
  auto m = std::make_shared<Mesh>();
  grid(*m, segments, sides, [&](float u, float v) {
    float phi = u * 2 * kPi, psi = v * 2 * kPi;
    Vec3 ring(std::cos(phi), 0, std::sin(phi));
    Vec3 n = ring * std::cos(psi) + Vec3(0, std::sin(psi), 0);
    // `radius` reaches the middle of the tube, so 0.5 with a tube of 0.2 makes 0.7 to the outer
    // edge.
    return SurfacePoint{ring * radius + n * tube, n};
  });
  return finish(m, smooth);
}

std::shared_ptr<Mesh> plane(Vec2 size, int subdivisions) {
  subdivisions = std::max(1, subdivisions);
  auto m = std::make_shared<Mesh>();
  grid(*m, subdivisions, subdivisions, [&](float u, float v) {
    return SurfacePoint{{(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, {0, 1, 0}};
  });
  m->markChanged();
  return m;
}

std::shared_ptr<Mesh> quad(Vec2 size) {
  auto m = std::make_shared<Mesh>();
  grid(*m, 1, 1, [&](float u, float v) { return SurfacePoint{{(u - 0.5f) * size.x, (v - 0.5f) * size.y, 0}, {0, 0, -1}}; });
  m->markChanged();
  return m;
}

std::shared_ptr<Mesh> extrusion(const std::vector<Vec2>& outlineIn, float depth, float bevel) {
  auto m = std::make_shared<Mesh>();
  if (outlineIn.size() < 3) return m;
  std::vector<Vec2> outline = outlineIn;
  if (signedArea(outline) < 0) std::reverse(outline.begin(), outline.end());  // accept either direction
  const size_t n = outline.size();
  bevel = std::clamp(bevel, 0.f, depth * 0.49f);
  const float hz = depth * 0.5f, sz = hz - bevel;  // caps at +-hz, side walls between +-sz
  // Corner i of the cap belongs to corner i of the outline, so the triangles found for the outline
  // are used for the caps as well.
  const std::vector<Vec2> capRing = bevel > 0 ? inset(outline, bevel) : outline;

  Vec2 lo = outline[0], hi = lo;
  for (Vec2 p : outline) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Vec2 span = glm::max(hi - lo, Vec2(1e-6f));
  float along = 0;
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = outline[i], b = outline[(i + 1) % n];
    Vec2 e = b - a;
    float len = glm::length(e);
    // A repeated point makes an edge without direction; it gets no wall.
    if (len < 1e-9f) continue;
    Vec3 out(e.y / len, -e.x / len, 0);  // right of a counter-clockwise edge is outside
    // u counts the length walked along the outline, so a texture isn't stretched on long walls: a
    // unit square has walls at 0-1, 1-2, 2-3 and 3-4.
    float u0 = along, u1 = along + len;
    along = u1;
    face(*m, {{a, -sz}, {b, -sz}, {b, sz}, {a, sz}}, out, {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}});
    if (bevel > 0) {
      Vec2 ia = capRing[i], ib = capRing[(i + 1) % n];
      face(*m, {{a, sz}, {b, sz}, {ib, hz}, {ia, hz}}, glm::normalize(out + Vec3(0, 0, 1)), {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}});
      face(*m, {{a, -sz}, {b, -sz}, {ib, -hz}, {ia, -hz}}, glm::normalize(out + Vec3(0, 0, -1)), {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}});
    }
  }
  const std::vector<uint32_t> tris = triangulate(outline);
  for (int side = 0; side < 2; ++side) {
    float z = side == 0 ? hz : -hz;
    Vec3 nrm(0, 0, side == 0 ? 1 : -1);
    const uint32_t base = uint32_t(m->vertices.size());
    for (Vec2 p : capRing) m->vertices.push_back({{p, z}, nrm, (p - lo) / span});
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
      // The outline is counter-clockwise in xy, so its triangles face +z as they are.
      if (side == 0) m->indices.insert(m->indices.end(), {base + tris[t], base + tris[t + 1], base + tris[t + 2]});
      else m->indices.insert(m->indices.end(), {base + tris[t], base + tris[t + 2], base + tris[t + 1]});
    }
  }
  // face() gave each wall and strip its own corners; this merges them and marks the mesh faceted,
  // which keeps the edges sharp.
  m->weld();
  return m;
}

}  // namespace heft::primitives
