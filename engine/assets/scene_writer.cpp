/*
 * Converts between live objects and the JSON of scene and template files. childPath climbs from an
 * object to a root and gives child indices; objectAt follows such indices down a parsed file to
 * JSON that can be edited in place. For a scene, the caller must put the root's own index in
 * front, since childPath leaves it out.
 */
#include "engine/assets/scene_writer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/io/storage.h"

namespace heft {

namespace {
nlohmann::json vec(const Vec3& v) { return {v.x, v.y, v.z}; }
}  // namespace

nlohmann::json transformJson(const Transform& t) {
  nlohmann::json j = {{"position", vec(t.localPosition())}, {"rotation", vec(t.localEulerAngles())}};
  if (t.localScale() != Vec3(1)) j["scale"] = vec(t.localScale());
  return j;
}

std::optional<std::vector<size_t>> childPath(const GameObject& root, const GameObject& object) {
  std::vector<size_t> path;
  const GameObject* o = &object;
  while (o != &root) {
    const GameObject* parent = o->parent();
    if (!parent) return std::nullopt;
    size_t i = 0;
    while (i < parent->childCount() && parent->child(i) != o) ++i;
    if (i == parent->childCount()) return std::nullopt;
    path.push_back(i);
    o = parent;
  }
  // Indices were gathered from the object upwards, while objectAt reads them from the root down.
  std::reverse(path.begin(), path.end());
  return path;
}

nlohmann::json* objectAt(nlohmann::json& file, const std::vector<size_t>& path) {
  nlohmann::json* o = nullptr;
  size_t i = 0;
  if (file.contains("object")) {
    o = &file["object"];
  } else if (file.contains("objects") && !path.empty() && path[0] < file["objects"].size()) {
    o = &file["objects"][path[0]];
    // path[0] chose the root, so {2, 0} means the first child of objects[2].
    i = 1;
  } else {
    return nullptr;
  }
  for (; i < path.size(); ++i) {
    // contains() must come before the lookup: operator[] on a mutable json would insert a missing
    // "children".
    if (!o->is_object() || o->contains("template") || !o->contains("children") || path[i] >= (*o)["children"].size())
      return nullptr;
    o = &(*o)["children"][path[i]];
  }
  return o->is_object() && !o->contains("template") ? o : nullptr;
}

bool writeSceneFile(const std::filesystem::path& file, const nlohmann::json& content, std::string& error) {
  const std::string text = content.dump(1) + "\n";
  return storage::writeFileAtomic(file, text.data(), text.size(), error);
}

}  // namespace heft
