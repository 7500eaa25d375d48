#include "engine/render/static_meshes.h"

#include <cmath>
#include <map>
#include <tuple>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace heft {

namespace {

// True if the component is a transform or of one of the inert kinds.
bool inert(const Component& c, const StaticMergeOptions& options) {
  if (dynamic_cast<const Transform*>(&c)) return true;
  for (const TypeInfo* t = c.typeInfo(); t; t = t->base)
    for (const std::string& name : options.inertTypes)
      if (t->name == name) return true;
  return false;
}

bool inertObject(const GameObject& go, const StaticMergeOptions& options) {
  for (const auto& c : go.components())
    if (!inert(*c, options)) return false;
  return true;
}

// One merged piece: what its renderers share.
using GroupKey = std::tuple<const Material*, bool, bool, bool, int, long, long>;

struct Source {
  MeshRenderer* renderer;
  Mat4 toRoot;
};

// True if nothing in the object's tree but transforms, renderers and colliders.
bool inertTree(const GameObject& go, const StaticMergeOptions& options) {
  if (!inertObject(go, options)) return false;
  for (size_t i = 0; i < go.childCount(); ++i)
    if (!inertTree(*go.child(i), options)) return false;
  return true;
}

// Scripts reach their own tree and their siblings' (a camp fire's script recolours the logs
// beside it), so a renderer is merged only when its parent's whole tree is inert; `quietParent`
// says so for `go`'s parent.
void gather(GameObject& go, bool quietParent, const StaticMergeOptions& options, const Mat4& rootInverse,
            std::map<GroupKey, std::vector<Source>>& groups) {
  if (!go.activeInHierarchy() || !inertObject(go, options)) return;  // neither it nor what is under it
  auto* r = go.getComponent<MeshRenderer>();
  if (r && quietParent) {
    const Mesh* mesh = r->meshData().get();
    const Material* mat = r->sharedMaterial().get();
    const Mat4 toRoot = rootInverse * go.transform()->localToWorldMatrix();
    // Mirrored ones are left alone: they are drawn with their own winding rules.
    if (r->enabled() && mesh && mat && !mat->transparent && !mesh->indices.empty() && glm::determinant(glm::mat3(toRoot)) > 0) {
      const Vec3 c = Vec3(toRoot * Vec4(mesh->bounds().center(), 1));
      const long cx = long(std::floor(c.x / options.chunkSize)), cz = long(std::floor(c.z / options.chunkSize));
      groups[{mat, r->castShadows, r->receiveShadows, mesh->faceted, go.layer(), cx, cz}].push_back({r, toRoot});
    }
  }
  if (go.childCount() == 0) return;
  const bool quiet = inertTree(go, options);
  for (size_t i = 0; i < go.childCount(); ++i) gather(*go.child(i), quiet, options, rootInverse, groups);
}

}  // namespace

int mergeStaticMeshes(World& world, GameObject& root, const StaticMergeOptions& options) {
  std::map<GroupKey, std::vector<Source>> groups;
  const Mat4 rootInverse = glm::inverse(root.transform()->localToWorldMatrix());
  const bool quietRoot = inertTree(root, options);
  for (size_t i = 0; i < root.childCount(); ++i) gather(*root.child(i), quietRoot, options, rootInverse, groups);
  int merged = 0;
  for (auto& [key, sources] : groups) {
    // Renderers sharing one mesh already draw as one instanced batch: merging them gains nothing
    // (and would split them from same-mesh renderers of other materials).
    bool several = false;
    for (const Source& s : sources) several = several || s.renderer->meshData() != sources.front().renderer->meshData();
    if (!several) continue;
    auto mesh = std::make_shared<Mesh>();
    mesh->faceted = std::get<3>(key);
    for (const Source& s : sources) {
      const Mesh& part = *s.renderer->meshData();
      const glm::mat3 normal = glm::inverseTranspose(glm::mat3(s.toRoot));
      const auto base = uint32_t(mesh->vertices.size());
      for (const Vertex& v : part.vertices)
        mesh->vertices.push_back({Vec3(s.toRoot * Vec4(v.position, 1)), glm::normalize(normal * v.normal), v.uv});
      for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        const uint32_t a = part.indices[t], b = part.indices[t + 1], c = part.indices[t + 2];
        mesh->indices.insert(mesh->indices.end(), {base + a, base + b, base + c});
      }
    }
    mesh->markChanged();
    GameObject* piece = world.createObject("merged course", &root);
    piece->setLayer(std::get<4>(key));
    auto* r = piece->addComponent<MeshRenderer>();
    r->castShadows = std::get<1>(key);
    r->receiveShadows = std::get<2>(key);
    r->setSharedMaterial(sources.front().renderer->sharedMaterial());
    r->setMesh(mesh);
    for (const Source& s : sources) s.renderer->setEnabled(false);
    merged += int(sources.size());
  }
  return merged;
}

}  // namespace heft
