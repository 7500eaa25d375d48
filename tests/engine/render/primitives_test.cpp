// Mesh generation: closed primitives are watertight with consistent winding and outward normals;
// open ones face the way they say; code-built meshes are sanitised.

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/render/mesh_ref.h"
#include "engine/render/primitives.h"

namespace heft {
namespace {

using Key3 = std::tuple<long, long, long>;
// Rounds to steps of 0.0001 so that copies of one corner, worked out along different paths, become
// equal map keys: 0.29996 and 0.30004 both give 3000.
Key3 quantize(const Vec3& p) { return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)}; }

// Every directed edge (by position) must be matched by exactly one edge running the other way:
// the surface is closed and all its triangles are wound the same way round.
void expectClosedAndConsistent(const Mesh& m, const char* name) {
  // Keyed by position because a faceted mesh gives neighbouring triangles their own vertices, so
  // their shared edge has no index in common.
  std::map<std::pair<Key3, Key3>, int> edges;
  // Written as i + 2 < size because size() - 2 would wrap round on an empty mesh. An empty mesh
  // has no edges and passes here; expectOutward is what rejects it.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
    for (int k = 0; k < 3; ++k) {
      Key3 a = quantize(m.vertices[m.indices[i + size_t(k)]].position);
      Key3 b = quantize(m.vertices[m.indices[i + size_t((k + 1) % 3)]].position);
      edges[{a, b}]++;
    }
  int bad = 0;
  for (auto& [e, n] : edges) {
    auto rev = edges.find({e.second, e.first});
    // A hole leaves an edge with no partner, and a triangle wound backwards runs along its
    // neighbours' edges in their own direction. Flipping one triangle of a closed mesh gives three
    // edges with a count of 2 and no reverse, so bad is 3.
    if (n != 1 || rev == edges.end() || rev->second != 1) ++bad;
  }
  EXPECT_EQ(bad, 0) << name << ": edges without exactly one opposite partner";
}

// Each triangle's winding normal points away from the shape's inside, and its vertex normals
// agree with it.
void expectOutward(const Mesh& m, const char* name, const std::function<Vec3(const Vec3&)>& inside) {
  int wrongWinding = 0, wrongNormal = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
    // Left unnormalised, as only the sign of its dot products is used. A triangle with no area
    // gives a zero vector, which fails the <= 0 tests below, so slivers collapsed to a line are
    // caught too.
    Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    Vec3 centre = (a.position + b.position + c.position) / 3.f;
    // On the +x face of a box 1 wide, the centre has x 0.5 and the inside point is the origin, so
    // a normal along +x gives a positive product and a flipped one a negative.
    if (glm::dot(n, centre - inside(centre)) <= 0) ++wrongWinding;
    // Agreement means the same half space, not the same direction, because a smooth shape's vertex
    // normals lean away from the flat face. Shared vertices are counted once per triangle that
    // uses them.
    for (const Vertex* v : {&a, &b, &c})
      if (glm::dot(v->normal, n) <= 0 || std::fabs(glm::length(v->normal) - 1) > 1e-3f) ++wrongNormal;
  }
  EXPECT_EQ(wrongWinding, 0) << name;
  EXPECT_EQ(wrongNormal, 0) << name;
  // Without this a mesh with no triangles would pass both checks above.
  EXPECT_GT(m.triangleCount(), 0u) << name;
}

// One row of the shape table. The inside point is a function of the surface point because an L or
// a ring has no single point that lies behind all its faces.
struct ClosedCase {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
  std::function<Vec3(const Vec3&)> inside;  // a point inside the shape "behind" a surface point
};

Vec3 origin(const Vec3&) { return Vec3(0); }

TEST(Primitives, ClosedShapesAreWatertightWithOutwardNormals) {
  // Listed counter-clockwise, with both bars 0.6 thick, so their centre lines run at 0.3.
  const std::vector<Vec2> lShape = {{0, 0}, {2, 0}, {2, 0.6f}, {0.6f, 0.6f}, {0.6f, 2}, {0, 2}};
  // For the concave L, "inside" is the nearest point of its centre line (the two bar axes).
  auto lInside = [](const Vec3& p) {
    // The axes stop 0.3 short of the bar ends, so an end face has its inside point behind it: (2,
    // 0.3) gives q1 = (1.7, 0.3), and the difference points along +x. The z of 0 lies midway
    // between the front and back faces.
    Vec3 q1(std::clamp(p.x, 0.3f, 1.7f), 0.3f, 0), q2(0.3f, std::clamp(p.y, 0.3f, 1.7f), 0);
    return glm::length(Vec2(p) - Vec2(q1)) < glm::length(Vec2(p) - Vec2(q2)) ? q1 : q2;
  };
  // The height of 2 includes the round caps, so the straight part reaches 2 / 2 - 0.5 = 0.5 either
  // way from the middle.
  auto capsuleInside = [](const Vec3& p) { return Vec3(0, std::clamp(p.y, -0.5f, 0.5f), 0); };
  auto torusInside = [](const Vec3& p) {
    Vec3 ring(p.x, 0, p.z);
    // The nearest point of the ring inside the tube. Both (0.8, 0, 0) and (0.4, 0, 0) give (0.6,
    // 0, 0), so on the inner wall outward means toward the hole. A point on the axis has no
    // direction to normalise, so a fixed ring point stands in.
    return glm::length(ring) < 1e-6f ? Vec3(0.6f, 0, 0) : glm::normalize(ring) * 0.6f;
  };
  // The last row passes the L's points in reverse order and expects the same outward faces, so
  // extrusion has to cope with either turn of the outline.
  const ClosedCase cases[] = {
      {"box", [] { return primitives::box({1, 2, 3}); }, origin},
      {"bevelled box", [] { return primitives::box({1, 2, 3}, 0.15f); }, origin},
      {"sphere faceted", [] { return primitives::sphere(0.5f, 12, 8); }, origin},
      {"sphere smooth", [] { return primitives::sphere(0.5f, 12, 8, true); }, origin},
      {"cylinder", [] { return primitives::cylinder(0.5f, 2, 10); }, origin},
      {"cylinder smooth", [] { return primitives::cylinder(0.5f, 2, 10, true); }, origin},
      {"capsule", [] { return primitives::capsule(0.5f, 2, 10, 6); }, capsuleInside},
      {"cone", [] { return primitives::cone(0.5f, 1.5f, 10); }, origin},
      {"wedge", [] { return primitives::wedge({2, 1, 3}); }, [](const Vec3&) { return Vec3(0, -0.25f, 0.5f); }},
      {"torus", [] { return primitives::torus(0.6f, 0.2f, 16, 8); }, torusInside},
      {"extruded L with bevel", [=] { return primitives::extrusion(lShape, 0.5f, 0.08f); }, lInside},
      {"extruded L clockwise", [=] { return primitives::extrusion({lShape.rbegin(), lShape.rend()}, 0.5f); }, lInside},
  };
  for (const ClosedCase& c : cases) {
    auto m = c.make();
    SCOPED_TRACE(c.name);
    expectClosedAndConsistent(*m, c.name);
    expectOutward(*m, c.name, c.inside);
  }
}

TEST(Primitives, OpenShapesFaceTheirDocumentedSide) {
  auto plane = primitives::plane({4, 2}, 3);
  auto quad = primitives::quad({2, 1});
  // Three divisions each way make 9 cells of two triangles.
  EXPECT_EQ(plane->triangleCount(), 18u);
  // Both pairs must have the same type for the braced list to compile, hence the explicit Vec3 in
  // each.
  for (auto& [mesh, want] : {std::pair{plane, Vec3(0, 1, 0)}, std::pair{quad, Vec3(0, 0, -1)}})
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
      const Vec3 &a = mesh->vertices[mesh->indices[i]].position, &b = mesh->vertices[mesh->indices[i + 1]].position,
                 &c = mesh->vertices[mesh->indices[i + 2]].position;
      // Takes the direction from the winding, not from the stored normals; 0.999 allows about 2.5
      // degrees.
      EXPECT_GT(glm::dot(glm::normalize(glm::cross(b - a, c - a)), want), 0.999f);
    }
  EXPECT_EQ(plane->bounds().min, Vec3(-2, 0, -1));
  EXPECT_EQ(plane->bounds().max, Vec3(2, 0, 1));
}

TEST(Primitives, SizesAndTexCoordsAreAsAsked) {
  auto box = primitives::box({2, 4, 6});
  EXPECT_EQ(box->bounds().min, Vec3(-1, -2, -3));
  EXPECT_EQ(box->bounds().max, Vec3(1, 2, 3));
  // The bevel has to cut into the box and not grow it, so the half sizes stay 1 and 3. They are
  // compared loosely because the bevel brings in rounding.
  auto bevelled = primitives::box({2, 4, 6}, 0.2f);
  EXPECT_NEAR(bevelled->bounds().max.x, 1, 1e-5f);
  EXPECT_NEAR(bevelled->bounds().max.z, 3, 1e-5f);
  auto capsule = primitives::capsule(0.5f, 3);
  // The height given is the whole height: 3 / 2 = 1.5, with no extra radius for the caps.
  EXPECT_NEAR(capsule->bounds().min.y, -1.5f, 1e-5f);
  EXPECT_NEAR(capsule->bounds().max.y, 1.5f, 1e-5f);
  for (const auto& m : {box, primitives::sphere(), primitives::torus()})
    for (const Vertex& v : m->vertices) {
      EXPECT_GE(v.uv.x, 0.f);
      EXPECT_LE(v.uv.x, 1.f);
    }
}

TEST(Primitives, FlattenGivesEveryTriangleItsOwnVerticesAndNormal) {
  auto m = primitives::sphere(0.5f, 8, 6, true);
  EXPECT_FALSE(m->faceted);
  EXPECT_TRUE(primitives::sphere(0.5f, 8, 6)->faceted);
  // Taken first because flatten changes the mesh in place.
  const size_t triangles = m->triangleCount();
  m->flatten();
  EXPECT_EQ(m->triangleCount(), triangles);
  EXPECT_EQ(m->vertices.size(), triangles * 3);
  // No vertex is shared any more, but the positions must still close up.
  expectClosedAndConsistent(*m, "flattened sphere");
  for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
    const Vertex &a = m->vertices[m->indices[i]], &b = m->vertices[m->indices[i + 1]], &c = m->vertices[m->indices[i + 2]];
    const Vec3 n = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
    EXPECT_GT(glm::dot(a.normal, n), 0.9999f);
    EXPECT_EQ(a.normal, c.normal);
  }
}

TEST(Primitives, TriangulateHandlesConcaveOutlines) {
  // An arrow: concave at its neck. Every triangle lies inside and the areas add up.
  const std::vector<Vec2> arrow = {{0, 0}, {2, 1}, {0, 2}, {0.5f, 1}};
  auto tris = primitives::triangulate(arrow);
  // An outline of n points gives n - 2 triangles, here 2, with three indices each. The loop below
  // relies on whole triples.
  ASSERT_EQ(tris.size(), 6u);
  float area = 0;
  for (size_t i = 0; i < tris.size(); i += 3) {
    Vec2 a = arrow[tris[i]], b = arrow[tris[i + 1]], c = arrow[tris[i + 2]];
    // Twice the signed area, positive for a counter-clockwise turn. The sign matters as much as
    // the sum: cutting the arrow from (0, 0) to (0, 2) gives areas 2 and -0.5, which also add up
    // to 1.5.
    float cr = (b - a).x * (c - a).y - (b - a).y * (c - a).x;
    EXPECT_GT(cr, 0) << "every triangle keeps the outline's counter-clockwise turn";
    area += cr * 0.5f;
  }
  EXPECT_NEAR(area, 1.5f, 1e-5f);
  EXPECT_TRUE(primitives::triangulate({{0, 0}, {1, 0}}).empty());
}

TEST(Primitives, ExtrusionOfTooFewPointsIsEmpty) {
  // The result is an empty mesh, not a null pointer, so callers can use it directly.
  EXPECT_EQ(primitives::extrusion({{0, 0}, {1, 1}})->triangleCount(), 0u);
}

TEST(MeshFromCode, BuildsNormalsAndDropsTrianglesNamingMissingVertices) {
  // The decal recipe: four corners, triangles (0, 1, 3) and (0, 3, 2), UVs per vertex.
  std::vector<Vec3> p = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, -1}, {1, 0, 1}};
  // The third triangle names vertex 9 of 4 and must go as a whole, leaving two. No normals are
  // passed in, so they come from the winding: edges (0, 0, 2) and (2, 0, 2) cross to (0, 4, 0),
  // which is up.
  auto m = Mesh::fromArrays(p, {0, 1, 3, 0, 3, 2, 0, 1, 9}, {{1, 1}, {1, 0}, {0, 1}, {0, 0}});
  ASSERT_EQ(m->triangleCount(), 2u);
  for (const Vertex& v : m->vertices) EXPECT_NEAR(v.normal.y, 1, 1e-5f);  // faces up
  EXPECT_EQ(m->vertices[1].uv, Vec2(1, 0));
  uint32_t before = m->version();
  m->vertices[0].position.y = 2;
  // Writing straight into vertices tells the mesh nothing, so an edit has to end with this call;
  // the version then rises.
  m->markChanged();
  EXPECT_GT(m->version(), before);
  EXPECT_EQ(m->bounds().max.y, 2);
}

TEST(MeshRef, BuildsPrimitivesFromSceneValuesAndReportsMistakes) {
  FieldLoadContext ctx;
  MeshRef ref;
  // load returns the error text, and an empty string means success.
  EXPECT_EQ(FieldCodec<MeshRef>::load(ref, Json("sphere"), ctx), "");
  ASSERT_TRUE(ref.mesh);
  EXPECT_EQ(ref.primitive, "sphere");
  EXPECT_EQ(FieldCodec<MeshRef>::load(ref, Json{{"primitive", "box"}, {"size", {2, 1, 1}}}, ctx), "");
  EXPECT_NEAR(ref.mesh->bounds().max.x, 1, 1e-6f);

  // A surface written by surfaceParams reads back as the same mesh.
  auto quad = Mesh::fromArrays({{0, 0, 0}, {1, 0.5f, 0}, {0, 0, 1}, {1, 0.2f, 1}}, {0, 1, 3, 0, 3, 2}, {{1, 1}, {1, 0}, {0, 1}, {0, 0}});
  // The same ref is loaded again, so the box from before must be fully replaced.
  ASSERT_EQ(FieldCodec<MeshRef>::load(ref, surfaceParams(*quad), ctx), "");
  ASSERT_EQ(ref.mesh->vertices.size(), 4u);
  EXPECT_EQ(ref.mesh->indices, quad->indices);
  for (size_t i = 0; i < 4; ++i) {
    // Compared exactly: the numbers must come through Json unrounded.
    EXPECT_EQ(ref.mesh->vertices[i].position, quad->vertices[i].position);
    EXPECT_EQ(ref.mesh->vertices[i].uv, quad->vertices[i].uv);
  }

  struct Bad {
    Json value;
    const char* message;
  };
  // Among the surface rows, index 3 is one past the last of three vertices, -1 is below the first,
  // and two indices do not make a triangle. A misspelt key is an error, not something to ignore.
  const Bad bad[] = {
      {Json("blob"), "unknown primitive 'blob'"},
      {Json{{"primitive", "box"}, {"size", {1, 2}}}, "'size' must be an array of 3"},
      {Json{{"primitive", "sphere"}, {"segments", 0}}, "'segments' must be a whole number"},
      {Json{{"primitive", "sphere"}, {"radious", 1}}, "unknown mesh parameter 'radious'"},
      {Json{{"primitive", "extrusion"}, {"outline", {{0, 0}, {1, 0}}}}, "at least 3 points"},
      {Json(3), "expected a primitive name"},
      {Json{{"primitive", "surface"}, {"vertices", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}}, {"triangles", {0, 1, 3}}}, "'triangles' must list"},
      {Json{{"primitive", "surface"}, {"vertices", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}}, {"triangles", {0, -1, 2}}}, "'triangles' must list"},
      {Json{{"primitive", "surface"}, {"vertices", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}}, {"triangles", {0, 1}}}, "three per triangle"},
      {Json{{"primitive", "surface"}, {"vertices", {{0, 0, 0}, {1, 0}}}, {"triangles", {0, 1, 1}}}, "'vertices' must be an array of 3-number"},
      {Json{{"primitive", "surface"}, {"vertices", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}}, {"triangles", {0, 1, 2}}, {"uv", {{0, 0}}}},
       "one point per vertex"},
      {Json{{"primitive", "surface"}, {"vertices", Json::array()}, {"triangles", Json::array()}}, "at least 3 vertices"},
  };
  for (const Bad& b : bad) {
    // A fresh ref for each row, so nothing loaded earlier can affect the result.
    MeshRef r;
    std::string err = FieldCodec<MeshRef>::load(r, b.value, ctx);
    // Looks for a fragment, so the full message may say more. A value wrongly accepted gives an
    // empty string, which fails here too.
    EXPECT_NE(err.find(b.message), std::string::npos) << b.value.dump() << " gave: " << err;
  }
}

}  // namespace
}  // namespace heft
