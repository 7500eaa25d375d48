#pragma once
// MeshRef: which mesh a renderer draws. In a scene file either a primitive's name or the
// primitive with its parameters:
//
//   "mesh": "sphere"
//   "mesh": {"primitive": "box", "size": [2, 0.5, 2], "bevel": 0.08}
//   "mesh": {"primitive": "extrusion", "outline": [[0,0],[1,0],[0,1]], "depth": 0.2, "bevel": 0.03}
//   "mesh": {"primitive": "surface", "vertices": [[x,y,z], ...], "triangles": [0,1,2, ...], "uv": [[u,v], ...]}
//
// Parameters (each optional): size [x,y,z] (box, wedge) or [x,y] (plane, quad), radius, height,
// segments, rings, tube, sides, subdivisions, bevel, depth, outline, smooth; a surface (a mesh
// written out by a tool) takes vertices, triangles and uv. A mesh built by code is set with
// MeshRenderer::setMesh; surfaceParams writes one as a surface.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/reflect.h"
#include "engine/render/mesh.h"

namespace heft {

struct MeshRef {
  /// Primitive name ("box", "sphere", "cylinder", "capsule", "cone", "wedge", "torus", "plane",
  /// "quad", "extrusion"); "" for a mesh built by code.
  std::string primitive;
  /// The primitive's parameters as written in the file (an object, possibly empty).
  nlohmann::json params = nlohmann::json::object();
  /// The mesh itself: built from the primitive when first needed, or set by code.
  std::shared_ptr<Mesh> mesh;

  /// A key naming the primitive and its parameters: equal keys give identical meshes.
  std::string key() const { return primitive + params.dump(); }
};

/// A mesh as the parameters of a "surface" primitive (vertices, triangles, uv): what a scene file
/// writes for a mesh built by code.
nlohmann::json surfaceParams(const Mesh& mesh);

/// Builds a primitive mesh from its name and parameters; nullptr with `error` set on an unknown
/// name or a bad parameter.
std::shared_ptr<Mesh> buildPrimitive(const std::string& name, const nlohmann::json& params, std::string& error);

template <>
struct FieldCodec<MeshRef> {
  static std::string load(MeshRef& out, const Json& v, FieldLoadContext&);
  static void copy(const MeshRef& a, MeshRef& b, const CloneMap&) { b = a; }
};

}  // namespace heft
