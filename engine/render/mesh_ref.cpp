/*
 * Turns mesh descriptions in JSON into Mesh objects and writes a Mesh back as JSON. The field
 * codec splits a value into a name and parameters and hands both to buildPrimitive, which refuses
 * unknown keys, reads the values through Reader or the array parsers and calls the matching
 * builder. Failures travel in one shared error string that must be empty on entry, since any text
 * in it marks the build as failed. A mesh leaves buildPrimitive only when that string is still
 * empty.
 */
#include "engine/render/mesh_ref.h"

#include "engine/render/primitives.h"

namespace heft {

namespace {
// Only feeds the list of names in the "unknown primitive" message; the choice itself is the if
// chain in buildPrimitive, so a new primitive needs an entry in both.
const char* const kPrimitives[] = {"box", "sphere", "cylinder", "capsule", "cone", "wedge", "torus", "plane", "quad", "extrusion",
                                   "surface"};
// Keys accepted for the primitives taken together, not one by one: "tube" on a box passes the
// check and is simply not read.
const char* const kParams[] = {"size", "radius", "height", "segments", "rings", "tube", "sides", "subdivisions", "bevel",
                               "depth", "outline", "smooth", "vertices", "triangles", "uv"};

// Typed access to the parameters, with a default for a missing key. A later bad value overwrites
// the message of an earlier one, and as the getters run as function arguments, whose order C++
// leaves open, which of two bad values is reported can vary.
struct Reader {
  const nlohmann::json& p;
  std::string& error;
  float num(const char* k, float def) {
    if (!p.contains(k)) return def;
    // The type test comes first because get<double>() throws on a string; the range test then
    // stops a value such as 1e39, which a double holds but a float doesn't.
    if (!p[k].is_number() || !detail::fitsFloat<float>(p[k].get<double>()))
      error = std::string("parameter '") + k + "' must be a number (within the range of a float)";
    return error.empty() ? p[k].get<float>() : def;
  }
  int count(const char* k, int def) {
    if (!p.contains(k)) return def;
    // Compared as 64 bits before narrowing to int, so 4294967312 (2^32 + 16) is refused instead of
    // wrapping to 16. A value written 16.0 is refused too, being a JSON float.
    if (!p[k].is_number_integer() || p[k].get<int64_t>() < 1 || p[k].get<int64_t>() > 512)
      error = std::string("parameter '") + k + "' must be a whole number from 1 to 512";
    return error.empty() ? p[k].get<int>() : def;
  }
  bool flag(const char* k, bool def) {
    if (!p.contains(k)) return def;
    if (!p[k].is_boolean()) error = std::string("parameter '") + k + "' must be true or false";
    return error.empty() ? p[k].get<bool>() : def;
  }
  template <int N>
  glm::vec<N, float> vec(const char* k, glm::vec<N, float> def) {
    if (!p.contains(k)) return def;
    const auto& v = p[k];
    if (!v.is_array() || v.size() != size_t(N)) {
      error = std::string("parameter '") + k + "' must be an array of " + std::to_string(N) + " numbers";
      return def;
    }
    glm::vec<N, float> out;
    for (int i = 0; i < N; ++i) {
      if (!v[size_t(i)].is_number() || !detail::fitsFloat<float>(v[size_t(i)].get<double>())) {
        error = std::string("parameter '") + k + "' must hold numbers";
        return def;
      }
      out[i] = v[size_t(i)].get<float>();
    }
    return out;
  }
};
/// Reads "key": [[n, ...], ...] of N numbers each into `out`; false (and `error`) when malformed.
template <int N>
bool points(const nlohmann::json& params, const char* key, std::vector<glm::vec<N, float>>& out, std::string& error) {
  if (!params.contains(key)) return true;
  const auto& a = params[key];
  bool ok = a.is_array();
  for (size_t i = 0; ok && i < a.size(); ++i) {
    ok = a[i].is_array() && a[i].size() == size_t(N);
    glm::vec<N, float> v;
    for (int k = 0; ok && k < N; ++k) {
      ok = a[i][size_t(k)].is_number() && detail::fitsFloat<float>(a[i][size_t(k)].get<double>());
      if (ok) v[k] = a[i][size_t(k)].get<float>();
    }
    if (ok) out.push_back(v);
  }
  if (!ok) error = std::string("parameter '") + key + "' must be an array of " + std::to_string(N) + "-number points";
  return ok;
}

/// A mesh given by its vertices, triangles (three vertex indices each) and texture coordinates.
std::shared_ptr<Mesh> surface(const nlohmann::json& params, std::string& error) {
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;
  if (!points<3>(params, "vertices", vertices, error) || !points<2>(params, "uv", uv, error)) return nullptr;
  std::vector<uint32_t> triangles;
  const nlohmann::json& t = params.contains("triangles") ? params["triangles"] : nlohmann::json::array();
  bool ok = t.is_array() && t.size() % 3 == 0;
  for (size_t i = 0; ok && i < t.size(); ++i) {
    // The bound needs the vertices already parsed: with 4 of them, 0 to 3 pass and -1 or 4 fails.
    ok = t[i].is_number_integer() && t[i].get<int64_t>() >= 0 && uint64_t(t[i].get<int64_t>()) < vertices.size();
    if (ok) triangles.push_back(uint32_t(t[i].get<int64_t>()));
  }
  if (!ok) {
    error = "parameter 'triangles' must list vertex indices, three per triangle";
    return nullptr;
  }
  if (vertices.size() < 3 || triangles.empty()) {
    error = "a surface needs at least 3 vertices and one triangle";
    return nullptr;
  }
  if (!uv.empty() && uv.size() != vertices.size()) {
    error = "parameter 'uv' must give one point per vertex";
    return nullptr;
  }
  return Mesh::fromArrays(vertices, triangles, uv);
}

}  // namespace

nlohmann::json surfaceParams(const Mesh& mesh) {
  nlohmann::json v = nlohmann::json::array(), uv = nlohmann::json::array();
  for (const Vertex& x : mesh.vertices) {
    v.push_back({x.position.x, x.position.y, x.position.z});
    uv.push_back({x.uv.x, x.uv.y});
  }
  // Each inner pair starts with a string, so the JSON library builds an object here rather than an
  // array of pairs. Normals are not written; reading the surface back computes them from the
  // triangles.
  return {{"primitive", "surface"}, {"vertices", v}, {"triangles", mesh.indices}, {"uv", uv}};
}

std::shared_ptr<Mesh> buildPrimitive(const std::string& name, const nlohmann::json& params, std::string& error) {
  if (!params.is_object()) {
    error = "mesh parameters must be an object";
    return nullptr;
  }
  for (auto it = params.begin(); it != params.end(); ++it) {
    bool known = it.key() == "primitive";
    for (const char* k : kParams) known = known || it.key() == k;
    if (!known) {
      error = "unknown mesh parameter '" + it.key() + "'";
      return nullptr;
    }
  }
  Reader r{params, error};
  const bool smooth = r.flag("smooth", false);
  std::shared_ptr<Mesh> m;
  if (name == "box") m = primitives::box(r.vec<3>("size", {1, 1, 1}), r.num("bevel", 0));
  else if (name == "sphere") m = primitives::sphere(r.num("radius", 0.5f), r.count("segments", 16), r.count("rings", 10), smooth);
  else if (name == "cylinder") m = primitives::cylinder(r.num("radius", 0.5f), r.num("height", 1), r.count("segments", 16), smooth);
  else if (name == "capsule")
    m = primitives::capsule(r.num("radius", 0.5f), r.num("height", 2), r.count("segments", 16), r.count("rings", 8), smooth);
  else if (name == "cone") m = primitives::cone(r.num("radius", 0.5f), r.num("height", 1), r.count("segments", 16), smooth);
  else if (name == "wedge") m = primitives::wedge(r.vec<3>("size", {1, 1, 1}));
  else if (name == "torus")
    m = primitives::torus(r.num("radius", 0.5f), r.num("tube", 0.2f), r.count("segments", 24), r.count("sides", 12), smooth);
  else if (name == "plane") m = primitives::plane(r.vec<2>("size", {10, 10}), r.count("subdivisions", 1));
  else if (name == "quad") m = primitives::quad(r.vec<2>("size", {1, 1}));
  else if (name == "extrusion") {
    std::vector<Vec2> outline;
    if (params.contains("outline")) {
      const auto& o = params["outline"];
      bool ok = o.is_array();
      for (size_t i = 0; ok && i < o.size(); ++i) {
        ok = o[i].is_array() && o[i].size() == 2 && o[i][0].is_number() && o[i][1].is_number() &&
             detail::fitsFloat<float>(o[i][0].get<double>()) && detail::fitsFloat<float>(o[i][1].get<double>());
        if (ok) outline.push_back({o[i][0].get<float>(), o[i][1].get<float>()});
      }
      if (!ok) error = "parameter 'outline' must be an array of [x, y] points";
    }
    // Asked only when nothing failed before, so that the message about a malformed outline isn't
    // replaced; a missing outline ends up here with 0 points.
    if (error.empty() && outline.size() < 3) error = "an extrusion needs an outline of at least 3 points";
    if (error.empty()) m = primitives::extrusion(outline, r.num("depth", 1), r.num("bevel", 0));
  } else if (name == "surface") {
    m = surface(params, error);
  } else {
    std::string known;
    for (const char* k : kPrimitives) known += std::string(known.empty() ? "" : ", ") + k;
    error = "unknown primitive '" + name + "' (known: " + known + ")";
    return nullptr;
  }
  // A bad value made its getter return the default, so a mesh may well exist by now; it is dropped
  // in favour of the message.
  if (!error.empty()) return nullptr;
  return m;
}

// `out` changes only on success or null; after an error it keeps its earlier value.
std::string FieldCodec<MeshRef>::load(MeshRef& out, const Json& v, FieldLoadContext&) {
  MeshRef ref;
  if (v.is_string()) {
    ref.primitive = v.get<std::string>();
  } else if (v.is_object() && v.contains("primitive") && v["primitive"].is_string()) {
    ref.primitive = v["primitive"].get<std::string>();
    ref.params = v;
    // With the name taken out, {"primitive": "box"} and "box" both end up with empty parameters,
    // so MeshRef::key() gives "box{}" for either and they count as the same mesh.
    ref.params.erase("primitive");
  } else if (v.is_null()) {
    out = MeshRef{};
    return {};
  } else {
    return detail::kindError("a primitive name or {\"primitive\": name, ...}", v);
  }
  // Build it now so that a wrong name or parameter is reported where the file sets it.
  std::string err;
  ref.mesh = buildPrimitive(ref.primitive, ref.params, err);
  if (!ref.mesh) return err;
  out = std::move(ref);
  return {};
}

}  // namespace heft
