/*
 * Keeps a renderer's mesh and material in step with what its fields name. Loading stores only a
 * material's name; awake then resolves it and swaps a primitive for the module's shared mesh, and
 * enabling adds the renderer to the module's list until it is disabled. A material stays shared
 * until material() makes a copy, which later calls reuse until another material is set.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_module.h"

namespace heft {

std::string FieldCodec<MaterialRef>::load(MaterialRef& out, const Json& v, FieldLoadContext&) {
  if (v.is_null()) {
    out = {};
    return {};
  }
  if (!v.is_string()) return detail::kindError("a material name", v);
  out = {v.get<std::string>(), nullptr};
  return {};
}

void MeshRenderer::awake() { resolve(); }

// Fills in only a missing material, so one set by code before awake survives. A name that isn't
// found keeps standing in the field while the fallback is drawn.
void MeshRenderer::resolve() {
  RenderModule& m = RenderModule::of(world());
  if (!mesh.primitive.empty())
    if (auto shared = m.sharedPrimitive(mesh)) mesh.mesh = std::move(shared);
  if (!material_.material && !material_.name.empty()) {
    material_.material = m.materials().get(material_.name);
    // The library said once what is wrong with the file; each renderer using it only at debug level.
    if (!material_.material) log::debug("MeshRenderer on '" + gameObject()->path() + "': no material '" + material_.name + "'");
  }
  if (!material_.material) material_.material = m.materials().fallback();
}

void MeshRenderer::onEnable() { RenderModule::of(world()).meshRenderers.add(this); }
void MeshRenderer::onDisable() {
  if (auto* m = world().module<RenderModule>()) m->meshRenderers.remove(this);
}

bool MeshRenderer::setPrimitive(const std::string& name, const nlohmann::json& params) {
  MeshRef ref;
  ref.primitive = name;
  ref.params = params.is_null() ? nlohmann::json::object() : params;
  std::string err;
  // Built into a local first, so a bad name or parameter leaves the current mesh alone; on success
  // the module's shared mesh takes this one's place.
  ref.mesh = buildPrimitive(ref.primitive, ref.params, err);
  if (!ref.mesh) {
    log::error("MeshRenderer on '" + gameObject()->path() + "': " + err);
    return false;
  }
  ref.mesh = RenderModule::of(world()).sharedPrimitive(ref);
  mesh = std::move(ref);
  return true;
}

void MeshRenderer::setMesh(std::shared_ptr<Mesh> m) {
  // Without a primitive name, resolve() leaves this mesh alone.
  mesh.primitive.clear();
  mesh.params = nlohmann::json::object();
  mesh.mesh = std::move(m);
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
  // The name has to be read before the next line moves m away.
  material_.name = m ? m->name : std::string();
  material_.material = m ? std::move(m) : RenderModule::of(world()).materials().fallback();
  ownsMaterial_ = false;
}

void MeshRenderer::setMaterial(std::string_view name) {
  auto m = RenderModule::of(world()).materials().get(name);
  if (!m) {
    log::debug("MeshRenderer on '" + gameObject()->path() + "': no material '" + std::string(name) + "'; keeping the old one");
    return;
  }
  setSharedMaterial(std::move(m));
}

Material& MeshRenderer::material() {
  if (!ownsMaterial_) {
    const Material& from = material_.material ? *material_.material : *RenderModule::of(world()).materials().fallback();
    auto copy = std::make_shared<Material>(from);
    // Only the copy is renamed: for "grass" it becomes "grass (instance)" while the field keeps
    // "grass".
    copy->name = from.name + " (instance)";
    material_.material = std::move(copy);
    ownsMaterial_ = true;
  }
  return *material_.material;
}

Color MeshRenderer::color() const { return material_.material ? material_.material->color : Color{}; }
void MeshRenderer::setColor(const Color& c) { material().color = c; }

void MeshRenderer::setMaterialRef(const MaterialRef& ref) {
  material_ = ref;
  ownsMaterial_ = false;
  // Before awake the loader is still filling fields; awake resolves the name.
  if (gameObject() && gameObject()->activeInHierarchy() && !material_.material) resolve();
}

}  // namespace heft
