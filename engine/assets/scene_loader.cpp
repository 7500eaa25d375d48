/*
 * Builds scene and template objects from parsed JSON in two passes. The first walks the tree,
 * creating objects, instantiating templates, applying overrides and loading component fields,
 * while references are collected in one shared load context. The second resolves those references,
 * which lets a field point at an object that appears later in the file. The first error stops the
 * build, and the roots created so far are then destroyed before the world's batch ends.
 * FileSceneSource puts file access in front of this: prepare reads and parses without a World, and
 * build turns the result into objects.
 */
#include "engine/assets/scene_loader.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_paths.h"
#include "engine/assets/assets.h"
#include "engine/assets/field_context.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/json_file.h"
#include "engine/assets/reflect.h"
#include "engine/core/log.h"
#include "engine/io/storage.h"

namespace heft {
namespace {

using nlohmann::json;

/// Builds objects from one file and resolves the references in it.
class Builder {
 public:
  Builder(World& w, Scene& scene, std::string_view file, bool templateMode)
      : world_(w), scene_(scene), file_(file), templateMode_(templateMode) {}

  GameObject* buildObject(const json& d, GameObject* parent, const std::string& parentPath, int depth = 0);
  bool resolve();
  // Handles roots only, since a child is created under its parent and is not listed in roots_.
  void destroyCreated() {
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) world_.destroy(*it);  // last first: cheap to detach
  }
  const std::string& error() const { return error_; }
  // Parentless objects in file order. A root is added as soon as it exists, before its components
  // or overrides are applied, so that a half-built one can still be destroyed after an error.
  std::vector<GameObject*> roots_;

 private:
  // Keeps the first message, which is the one closest to the cause, and returns false so that
  // callers can write "return fail(...)".
  bool fail(const std::string& objectPath, const std::string& what) {
    if (error_.empty()) error_ = file_ + ": object '" + objectPath + "': " + what;
    return false;
  }
  bool applyCommon(GameObject& g, const json& d, const std::string& path, bool isOverride);
  bool applyTransform(GameObject& g, const json& t, const std::string& path);
  bool addComponentFrom(GameObject& g, const json& c, const std::string& path);
  bool loadFields(Component& c, const TypeInfo& type, const json& fields, const std::string& path);
  bool applyOverrides(GameObject& g, const json& o, const std::string& path, int depth);
  GameObject* createNamed(const std::string& name, GameObject* parent);
  GameObject* resolvePath(const std::string& path) const;

  World& world_;
  Scene& scene_;
  std::string file_;
  bool templateMode_;
  // Shared by all objects of the file; its pending list grows during building and is worked off by
  // resolve().
  FieldLoadContext ctx_;
  std::string error_;
  // The keys are views and not copies, so the root names must stay alive and unchanged while the
  // map is in use.
  std::unordered_map<std::string_view, std::vector<GameObject*>> rootsByName_;
};

// Joins names for error messages: "" and "Car" give "Car", then "Car" and "Wheel" give
// "Car/Wheel". The empty parent is a special case so that roots get no leading slash.
std::string childPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

GameObject* Builder::createNamed(const std::string& name, GameObject* parent) {
  if (parent) return world_.createObject(name, parent);
  return world_.createObjectIn(scene_, name);
}

bool Builder::applyTransform(GameObject& g, const json& t, const std::string& path) {
  if (!t.is_object()) return fail(path, "field 'transform': expected an object");
  // The vector and quaternion codecs ignore their context, so nothing requested here could be
  // lost.
  FieldLoadContext dummy;
  // Only the keys present are applied. An override with just "position" therefore keeps the
  // template's rotation and scale.
  for (auto& [k, v] : t.items()) {
    std::string err;
    if (k == "position") {
      Vec3 p;
      err = FieldCodec<Vec3>::load(p, v, dummy);
      if (err.empty()) g.transform()->setLocalPosition(p);
    } else if (k == "rotation") {
      Quat q;
      err = FieldCodec<Quat>::load(q, v, dummy);
      if (err.empty()) g.transform()->setLocalRotation(q);
    } else if (k == "scale") {
      Vec3 s;
      err = FieldCodec<Vec3>::load(s, v, dummy);
      if (err.empty()) g.transform()->setLocalScale(s);
    } else {
      err = "unknown key (position, rotation, scale)";
    }
    if (!err.empty()) return fail(path, "field 'transform." + k + "': " + err);
  }
  return true;
}

bool Builder::loadFields(Component& c, const TypeInfo& type, const json& fields, const std::string& path) {
  if (!fields.is_object()) return fail(path, "component " + type.name + ": 'fields' must be an object");
  // nlohmann::json keeps object keys sorted, so fields are applied alphabetically and not in file
  // order; a setter must not count on another field having been set first. Fields ahead of a bad
  // one stay set, which is harmless only because the whole build is then discarded.
  for (auto& [k, v] : fields.items()) {
    const FieldInfo* f = type.findField(k);
    if (!f) return fail(path, "field '" + k + "' of " + type.name + ": no such field");
    // Set before the load so that a reference requested by this field can be reported with its
    // origin in resolve(), long after this loop has moved on.
    ctx_.where = file_ + ": object '" + path + "': field '" + k + "' of " + type.name;
    std::string err = f->load(c, v, ctx_);
    if (!err.empty()) return fail(path, "field '" + k + "' of " + type.name + ": " + err);
  }
  return true;
}

bool Builder::addComponentFrom(GameObject& g, const json& c, const std::string& path) {
  if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
    return fail(path, "a component needs a \"type\" string");
  std::string typeName = c["type"].get<std::string>();
  if (typeName == "Transform") return fail(path, "the Transform is set with \"transform\", not as a component");
  const TypeInfo* type = TypeRegistry::instance().find(typeName);
  // An abstract type may be registered as a base for others but has no factory, so it is refused
  // here too.
  if (!type || !type->create) return fail(path, "unknown component type '" + typeName + "'");
  for (auto& [k, v] : c.items())
    if (k != "type" && k != "fields" && k != "enabled")
      return fail(path, "component " + typeName + ": unknown key '" + k + "'");
  Component* comp = g.addComponent(*type);
  if (c.contains("enabled")) {
    if (!c["enabled"].is_boolean()) return fail(path, "component " + typeName + ": 'enabled' must be true or false");
    // For a component that is not a Behaviour the flag is still checked for its type but has no
    // effect.
    if (comp->isBehaviour()) static_cast<Behaviour*>(comp)->setEnabled(c["enabled"].get<bool>());
  }
  if (c.contains("fields")) return loadFields(*comp, *type, c["fields"], path);
  return true;
}

// Applies tag, layer and transform, the part that new objects and overrides share. The other
// permitted keys are left to the caller, because their form differs between the two or their order
// matters. Unknown keys are refused first, before anything is changed.
bool Builder::applyCommon(GameObject& g, const json& d, const std::string& path, bool isOverride) {
  static const std::set<std::string> objectKeys = {"name", "tag", "layer", "active", "transform", "components", "children"};
  static const std::set<std::string> overrideKeys = {"name", "tag", "layer", "active", "transform",
                                                     "components", "addComponents", "children", "addChildren"};
  const auto& allowed = isOverride ? overrideKeys : objectKeys;
  for (auto& [k, v] : d.items())
    if (!allowed.count(k)) return fail(path, "unknown key '" + k + "'");
  if (d.contains("tag")) {
    if (!d["tag"].is_string()) return fail(path, "field 'tag': expected a string");
    g.setTag(d["tag"].get<std::string>());
  }
  if (d.contains("layer")) {
    const json& l = d["layer"];
    // Stays -1 unless a branch below accepts the value, so 32, true or 1.5 all end in the error
    // message.
    int layer = -1;
    // Compared at 64 bits before narrowing: 4294967296 cut down to an int would pass as layer 0.
    if (l.is_number_integer() && l.get<int64_t>() >= 0 && l.get<int64_t>() <= 31) layer = int(l.get<int64_t>());
    else if (l.is_string()) layer = Assets::of(world_).project().layerFromName(l.get<std::string>());
    if (layer < 0 || layer > 31) return fail(path, "field 'layer': not a layer index 0-31 or a layer name");
    g.setLayer(layer);
  }
  if (d.contains("transform") && !applyTransform(g, d["transform"], path)) return false;
  return true;
}

// Levels of objects below a tree's root, counting the root as 1.
int treeHeight(const GameObject& g) {
  // A leaf gives 0 + 1 = 1; a root with a child and a grandchild gives 3.
  int h = 0;
  for (size_t i = 0; i < g.childCount(); ++i) h = std::max(h, treeHeight(*g.child(i)));
  return h + 1;
}

// Builds one object with its subtree and returns null on failure, leaving whatever was already
// created for destroyCreated(). The depth of a root is 0 and grows by one per level.
GameObject* Builder::buildObject(const json& d, GameObject* parent, const std::string& parentPath, int depth) {
  if (!d.is_object()) {
    fail(parentPath, "a child must be an object");
    return nullptr;
  }
  // Checked before anything is created, which also bounds the recursion for deeply nested input.
  // Permitted depths run from 0 to kMaxObjectDepth - 1.
  if (depth >= kMaxObjectDepth) {
    fail(parentPath, "objects nested more than " + std::to_string(kMaxObjectDepth) + " deep");
    return nullptr;
  }
  if (d.contains("template")) {
    for (auto& [k, v] : d.items())
      if (k != "template" && k != "overrides") {
        fail(parentPath, "a template instance takes only \"template\" and \"overrides\", not '" + k + "'");
        return nullptr;
      }
    if (!d["template"].is_string()) {
      fail(parentPath, "field 'template': expected a template name");
      return nullptr;
    }
    std::string name = d["template"].get<std::string>();
    std::string why;
    GameObject* tpl = Assets::of(world_).loadTemplate(name, &why);
    if (!tpl) {
      fail(parentPath, "template '" + name + "' cannot be loaded: " + why);
      return nullptr;
    }
    // A template brings its whole tree at once, so its height is checked up front: placed at depth
    // 2 with height 3 it fills depths 2, 3 and 4, and needs a limit of at least 5.
    if (depth + treeHeight(*tpl) > kMaxObjectDepth) {
      fail(parentPath, "template '" + name + "' would nest objects more than " + std::to_string(kMaxObjectDepth) + " deep");
      return nullptr;
    }
    GameObject* g = instantiate(*tpl, parent);
    // instantiate() is given no scene, so a root has to be moved into the one being built; with a
    // parent, the instance is placed by that parent.
    if (!parent) world_.moveToScene(g, scene_);
    if (!parent) roots_.push_back(g);
    std::string path = childPath(parentPath, g->name());
    if (d.contains("overrides")) {
      if (!d["overrides"].is_object()) {
        fail(path, "field 'overrides': expected an object");
        return nullptr;
      }
      // The override is about to rename the object, so messages should already use the new name. A
      // name that is not a string is left for applyOverrides to report.
      if (d["overrides"].contains("name") && d["overrides"]["name"].is_string())
        path = childPath(parentPath, d["overrides"]["name"].get<std::string>());
      if (!applyOverrides(*g, d["overrides"], path, depth)) return nullptr;
    }
    return g;
  }
  std::string name;
  if (d.contains("name")) {
    if (!d["name"].is_string()) {
      fail(parentPath, "field 'name': expected a string");
      return nullptr;
    }
    name = d["name"].get<std::string>();
  }
  std::string path = childPath(parentPath, name);
  GameObject* g = createNamed(name, parent);
  if (!parent) roots_.push_back(g);
  if (!applyCommon(*g, d, path, false)) return nullptr;
  if (d.contains("components")) {
    if (!d["components"].is_array()) {
      fail(path, "field 'components': expected an array");
      return nullptr;
    }
    for (const json& c : d["components"])
      if (!addComponentFrom(*g, c, path)) return nullptr;
  }
  if (d.contains("children")) {
    if (!d["children"].is_array()) {
      fail(path, "field 'children': expected an array");
      return nullptr;
    }
    for (const json& c : d["children"])
      if (!buildObject(c, g, path, depth + 1)) return nullptr;
  }
  // Applied last, so that the object has its components and children by the time its active state
  // is set.
  if (d.contains("active")) {
    if (!d["active"].is_boolean()) {
      fail(path, "field 'active': expected true or false");
      return nullptr;
    }
    g->setActive(d["active"].get<bool>());
  }
  return g;
}

// Changes an instantiated template in a fixed order: own values, existing components, added
// components, existing children, added children, active state. Since children are overridden
// before new ones are added, the "children" paths refer to what the template brought, and an added
// child carries its own values in its description.
bool Builder::applyOverrides(GameObject& g, const json& o, const std::string& path, int depth) {
  if (o.contains("name")) {
    if (!o["name"].is_string()) return fail(path, "field 'name': expected a string");
    g.setName(o["name"].get<std::string>());
  }
  if (!applyCommon(g, o, path, true)) return false;
  if (o.contains("components")) {
    if (!o["components"].is_object()) return fail(path, "field 'components' of overrides: expected {\"Type\": {fields}}");
    for (auto& [typeName, fields] : o["components"].items()) {
      const TypeInfo* type = TypeRegistry::instance().find(typeName);
      if (!type) return fail(path, "unknown component type '" + typeName + "'");
      Component* c = g.getComponent(typeName);
      if (!c) return fail(path, "overrides: the object has no " + typeName);
      // Uses the type of the component found and not the one named by the key, so a derived
      // component would be loaded with its own field list.
      if (!loadFields(*c, *c->typeInfo(), fields, path)) return false;
    }
  }
  if (o.contains("addComponents")) {
    if (!o["addComponents"].is_array()) return fail(path, "field 'addComponents': expected an array");
    for (const json& c : o["addComponents"])
      if (!addComponentFrom(g, c, path)) return false;
  }
  if (o.contains("children")) {
    if (!o["children"].is_object()) return fail(path, "field 'children' of overrides: expected {\"path\": {overrides}}");
    for (auto& [childPathText, sub] : o["children"].items()) {
      GameObject* ch = g.find(childPathText);
      if (!ch || ch == &g) return fail(path, "overrides: no child '" + childPathText + "'");
      if (!sub.is_object()) return fail(path, "overrides of '" + childPathText + "': expected an object");
      // A path may skip levels: for "Arm/Hand" the loop counts Hand and Arm, giving 2, so children
      // added under Hand are checked against the depth limit at their real level.
      int below = 0;  // levels from g down to ch
      for (const GameObject* up = ch; up && up != &g; up = up->parent()) ++below;
      if (!applyOverrides(*ch, sub, childPath(path, childPathText), depth + below)) return false;
    }
  }
  if (o.contains("addChildren")) {
    if (!o["addChildren"].is_array()) return fail(path, "field 'addChildren': expected an array");
    for (const json& c : o["addChildren"])
      if (!buildObject(c, &g, path, depth + 1)) return false;
  }
  if (o.contains("active")) {
    if (!o["active"].is_boolean()) return fail(path, "field 'active': expected true or false");
    g.setActive(o["active"].get<bool>());
  }
  return true;
}

// In a template, paths start below the single root, and "" or "." means the root itself. In a
// scene, the first segment names a root and the rest is searched beneath it.
GameObject* Builder::resolvePath(const std::string& path) const {
  if (templateMode_) {
    if (roots_.empty()) return nullptr;
    if (path.empty() || path == ".") return roots_.front();
    return roots_.front()->find(path);
  }
  size_t slash = path.find('/');
  // Without a slash, substr(0, npos) takes the whole path as the root name. "Car/Wheel/Bolt" looks
  // up "Car" and then searches for "Wheel/Bolt".
  auto named = rootsByName_.find(std::string_view(path).substr(0, slash));
  if (named == rootsByName_.end()) return nullptr;
  // Roots may share a name. They are tried in file order: a bare name gives the first, while a
  // longer path gives the first root that has such a descendant.
  for (GameObject* r : named->second) {
    if (slash == std::string::npos) return r;
    if (GameObject* g = r->find(std::string_view(path).substr(slash + 1)); g && g != r) return g;
  }
  return nullptr;
}

// Must run after all objects are built and overridden, because it looks them up by their final
// names. It stops at the first reference that fails; those before it are already assigned.
bool Builder::resolve() {
  // Roots by name, in file order, so that a scene of many roots resolves in linear time.
  rootsByName_.clear();
  if (!templateMode_)
    for (GameObject* r : roots_) rootsByName_[r->name()].push_back(r);
  for (const auto& p : ctx_.pending) {
    GameObject* g = resolvePath(p.path);
    if (!g) {
      if (error_.empty()) error_ = p.where + ": reference '" + p.path + "' does not resolve";
      return false;
    }
    Component* c = nullptr;
    if (!p.componentType.empty()) {
      // The Ref codec passes "?" when the field's component type was never registered, so there is
      // no name to search by.
      if (p.componentType == "?") {
        if (error_.empty()) error_ = p.where + ": the field's component type is not registered";
        return false;
      }
      c = p.componentType == "Transform" ? g->transform() : g->getComponent(p.componentType);
      if (!c) {
        if (error_.empty()) error_ = p.where + ": '" + p.path + "' has no " + p.componentType;
        return false;
      }
    }
    // Writes through the reference captured when the field was loaded, so the field's storage must
    // not have moved since then.
    p.assign(g, c);
  }
  ctx_.pending.clear();
  return true;
}

}  // namespace

// Adds all objects of the file or none. The shape of the file is checked before beginBatch(), so
// that early return has no batch to close; past that point both outcomes must reach endBatch().
bool buildSceneObjects(World& world, Scene& scene, const json& file, std::string_view fileLabel, std::string& error) {
  if (!file.is_object() || !file.contains("objects") || !file["objects"].is_array()) {
    error = std::string(fileLabel) + ": a scene file needs {\"objects\": [...]}";
    return false;
  }
  world.beginBatch();
  Builder b(world, scene, fileLabel, false);
  bool ok = true;
  for (const json& o : file["objects"])
    if (!b.buildObject(o, nullptr, "")) {
      ok = false;
      break;
    }
  if (ok) ok = b.resolve();
  if (!ok) {
    error = b.error();
    // Done while the batch is still open, so the discarded objects have been handed to destroy()
    // before endBatch() runs.
    b.destroyCreated();
  }
  world.endBatch();
  return ok;
}

GameObject* buildTemplateObject(World& world, Scene& scene, const json& file, std::string_view fileLabel,
                                std::string& error) {
  if (!file.is_object() || !file.contains("object")) {
    error = std::string(fileLabel) + ": a template file needs {\"object\": {...}}";
    return nullptr;
  }
  world.beginBatch();
  Builder b(world, scene, fileLabel, true);
  GameObject* root = b.buildObject(file["object"], nullptr, "");
  // Short-circuits when building failed, so references are not resolved against an incomplete
  // tree.
  bool ok = root && b.resolve();
  if (!ok) {
    error = b.error();
    b.destroyCreated();
    root = nullptr;
  }
  world.endBatch();
  return root;
}

// --- files --------------------------------------------------------------------------------------

std::string FileSceneSource::sceneName(int index) const {
  return index >= 0 && index < int(names_.size()) ? names_[size_t(index)] : std::string();
}

// Touches no World or Scene, only the file and the parser. The json is returned as a
// shared_ptr<void>, which still remembers how to delete it.
std::shared_ptr<void> FileSceneSource::prepare(int index, std::string& error) {
  if (index < 0 || index >= int(names_.size())) {
    error = "no scene with index " + std::to_string(index);
    return nullptr;
  }
  std::string rel = "scenes/" + names_[size_t(index)] + ".json";
  std::string text;
  if (!storage::readFile(assets::path(rel), text, error)) return nullptr;
  auto parsed = std::make_shared<json>();
  if (!parseJsonFile(text, rel, *parsed, error)) return nullptr;
  return parsed;
}

bool FileSceneSource::build(World& world, Scene& into, const std::shared_ptr<void>& prepared, std::string& error) {
  // Valid only for a non-null result of prepare(), since the void pointer is cast back to the json
  // type stored there without a check.
  const json& file = *static_cast<const json*>(prepared.get());
  return buildSceneObjects(world, into, file, "scenes/" + into.name() + ".json", error);
}

}  // namespace heft
