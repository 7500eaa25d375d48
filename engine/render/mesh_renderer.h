#pragma once
// MeshRenderer: draws a mesh with a material at its object's transform.
//
// Materials are shared: every renderer naming "grass" draws the library's "grass". The first call
// to material() (or setColor) gives this renderer its own copy, so changing it changes only this
// renderer (a floor tile that reddens alone). setMaterial swaps the material by name.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh_ref.h"

namespace heft {

/// A material as a field: its name in the file, the material once resolved.
struct MaterialRef {
  std::string name;
  std::shared_ptr<Material> material;
};

template <>
struct FieldCodec<MaterialRef> {
  static std::string load(MaterialRef& out, const Json& v, FieldLoadContext&);
  static void copy(const MaterialRef& a, MaterialRef& b, const CloneMap&) { b = a; }
};

class MeshRenderer : public Behaviour {
 public:
  /// The mesh drawn (field "mesh").
  MeshRef mesh;
  /// Casts a shadow / shows shadows falling on it.
  bool castShadows = true;
  bool receiveShadows = true;

  /// Draws a primitive ("box", {"size": [2, 1, 1]}), the same mesh as every other renderer naming
  /// it; false (logged) on an unknown name or parameter.
  bool setPrimitive(const std::string& name, const nlohmann::json& params = nlohmann::json::object());
  /// Draws a mesh built by code (shared, not copied).
  void setMesh(std::shared_ptr<Mesh> m);
  /// The mesh drawn, or nullptr.
  const std::shared_ptr<Mesh>& meshData() const { return mesh.mesh; }

  /// The material as shared with other renderers (nullptr until set or resolved).
  const std::shared_ptr<Material>& sharedMaterial() const { return material_.material; }
  /// Shares a material (this renderer no longer owns a copy).
  void setSharedMaterial(std::shared_ptr<Material> m);
  /// Switches to the library's material of that name; logs and keeps the old one if missing.
  void setMaterial(std::string_view name);
  /// This renderer's own material: copied from the shared one on the first call.
  Material& material();
  /// True once this renderer has its own copy.
  bool ownsMaterial() const { return ownsMaterial_; }
  /// Colour of the material (shared or own), and a setter that first makes the copy.
  Color color() const;
  void setColor(const Color& c);

  /// The "material" field as registered (name and resolved material).
  const MaterialRef& materialRef() const { return material_; }
  void setMaterialRef(const MaterialRef& ref);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  int registryIndex_ = -1;

 private:
  void resolve();
  MaterialRef material_;
  bool ownsMaterial_ = false;
};

}  // namespace heft
