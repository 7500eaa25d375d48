/*
 * Bakes decals into a template's JSON. Old decals are removed first, then the template is built in
 * a temporary World where each decalYo and decalHey lays its decal, and each result is written
 * back as an ordinary child entry. Live objects and JSON entries are matched through their child
 * paths. The name given by decalName links one run to the next: it is how an earlier decal is
 * recognised, so a repeated run replaces decals instead of piling them up.
 */
#include "tools/levels/lay_decals.h"

#include <fstream>
#include <set>
#include <sstream>

#include "app/register_types.h"
#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/json_file.h"
#include "engine/assets/scene_writer.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_ref.h"
#include "engine/render/mesh_renderer.h"
#include "game/level_objects/decals.h"

namespace heft::levels {

namespace {

bool hasComponent(const nlohmann::json& o, const char* type) {
  // The key is tested first because reading a missing key of a const json object with [] is
  // undefined.
  if (!o.contains("components") || !o["components"].is_array()) return false;
  for (const auto& c : o["components"])
    if (c.is_object() && c.value("type", "") == type) return true;
  return false;
}

/// Names of the plain objects that carry decalYo or decalHey.
void collectAuthors(const nlohmann::json& o, std::set<std::string>& names) {
  // An entry with "template" refers to another file, so the walk stops there and authors inside it
  // are left alone.
  if (!o.is_object() || o.contains("template")) return;
  if (hasComponent(o, "decalYo") || hasComponent(o, "decalHey")) names.insert(o.value("name", ""));
  if (o.contains("children"))
    for (const auto& c : o["children"]) collectAuthors(c, names);
}

/// Drops every plain object named as an author's decal; counts them.
int dropLaid(nlohmann::json& o, const std::set<std::string>& decals) {
  // Walks backwards because erase shifts only the later entries, which are already done. Testing i
  // before the decrement keeps the unsigned index from wrapping at 0. A dropped entry goes with
  // its whole subtree, which is not searched or counted.
  if (!o.is_object() || !o.contains("children") || !o["children"].is_array()) return 0;
  int n = 0;
  auto& kids = o["children"];
  for (size_t i = kids.size(); i-- > 0;) {
    if (kids[i].is_object() && !kids[i].contains("template") && decals.count(kids[i].value("name", ""))) {
      kids.erase(i);
      ++n;
    } else {
      n += dropLaid(kids[i], decals);
    }
  }
  return n;
}

/// The file's entry of an object of the instance, or nullptr (outside the tree or in another file).
nlohmann::json* entryOf(nlohmann::json& file, const GameObject& instance, const GameObject* o) {
  if (!o) return nullptr;
  auto path = childPath(instance, *o);
  return path ? objectAt(file, *path) : nullptr;
}

nlohmann::json* fieldOf(nlohmann::json& entry, const char* type, const char* field) {
  // The result points into the entry itself, so it is valid only until that entry is changed or
  // moved.
  for (auto& c : entry["components"])
    if (c.value("type", "") == type && c.contains("fields") && c["fields"].contains(field)) return &c["fields"][field];
  return nullptr;
}

void addChild(nlohmann::json& parent, nlohmann::json child) {
  if (!parent.contains("children") || !parent["children"].is_array()) parent["children"] = nlohmann::json::array();
  parent["children"].push_back(std::move(child));
}

}  // namespace

// Used both for finding old decals and for naming new ones, so the two always agree: author
// "crate" gives "crate.decal".
std::string decalName(const std::string& authorName) { return authorName + ".decal"; }

bool layDecals(nlohmann::json& file, const std::string& label, DecalRun& run, std::string& error) {
  if (!file.is_object() || !file.contains("object")) {
    error = label + ": not a template file (no \"object\")";
    return false;
  }
  std::set<std::string> authors, decals;
  collectAuthors(file["object"], authors);
  for (const std::string& a : authors) decals.insert(decalName(a));
  // Must come before the template is built from file.dump(), so that the old decals are not in the
  // world when new ones are laid.
  run.replaced += dropLaid(file["object"], decals);
  // Without authors there is nothing to lay, and the cost of building a world is saved.
  if (authors.empty()) return true;

  app::registerAllTypes();
  World world;
  Assets& assets = Assets::of(world);
  PhysicsWorld::of(world).configure(physicsSettingsFrom(assets.project()));
  GameObject* tpl = assets.addTemplateFromText("lay-decals/" + label, file.dump(), error);
  if (!tpl) return false;
  GameObject* instance = instantiate(*tpl);

  // The authors, found before any decal is made (a decal is a new object of the tree).
  std::vector<game::decalYo*> yos;
  std::vector<game::decalHey*> heys;
  instance->forEachInTree([&](GameObject& g) {
    for (auto* y : g.getComponents<game::decalYo>()) yos.push_back(y);
    for (auto* h : g.getComponents<game::decalHey>()) heys.push_back(h);
  });

  for (game::decalYo* yo : yos) {
    const std::string& author = yo->gameObject()->name();
    GameObject* made = yo->lay();
    if (!made) {
      // A miss is not an error: it is counted and noted, and the remaining authors still get their
      // turn.
      ++run.missed;
      run.notes.push_back(author + ": nothing laid (no box, or a corner over nothing)");
      continue;
    }
    // The new decal has no entry yet, so its live parent is looked up instead. An object without a
    // parent gives nullptr and ends in the error below.
    nlohmann::json* parent = entryOf(file, *instance, made->parent());
    nlohmann::json* own = entryOf(file, *instance, yo->gameObject());
    if (!parent || !own) {
      error = label + ": decalYo '" + author + "' lies at the root or inside another template; its decal has no place in the file";
      return false;
    }
    const auto& mesh = made->getComponent<MeshRenderer>()->meshData();
    nlohmann::json fields = {{"mesh", surfaceParams(*mesh)}, {"castShadows", false}};
    // The material is taken as written in the author's JSON. If ma is absent there, the decal gets
    // no material field.
    if (nlohmann::json* ma = fieldOf(*own, "decalYo", "ma")) fields["material"] = *ma;
    made->setName(decalName(author));
    addChild(*parent, {{"name", made->name()},
                       {"layer", made->layer()},
                       {"transform", transformJson(*made->transform())},
                       {"components", nlohmann::json::array({{{"type", "MeshRenderer"}, {"fields", fields}}})},
                       {"children", nlohmann::json::array()}});
    ++run.laid;
    run.notes.push_back(author + ": quad laid at " + transformJson(*made->transform())["position"].dump());
  }

  for (game::decalHey* hey : heys) {
    const std::string& author = hey->gameObject()->name();
    GameObject* made = hey->lay();
    if (!made) {
      ++run.missed;
      run.notes.push_back(author + ": nothing laid (no object to copy, or nothing ahead of it)");
      continue;
    }
    // The source is the JSON entry of the object in box, not of the author, so the stamp inherits
    // that object's components and children as written.
    nlohmann::json* source = entryOf(file, *instance, hey->box.get());
    nlohmann::json* parent = entryOf(file, *instance, made->parent());
    if (!source || !parent) {
      error = label + ": decalHey '" + author + "' copies an object that is not written in this file, or places it at the root";
      return false;
    }
    // Copied before addChild, because appending can reallocate the child array that source points
    // into. Only the name and the transform are replaced.
    nlohmann::json copy = *source;
    made->setName(decalName(author));
    copy["name"] = made->name();
    copy["transform"] = transformJson(*made->transform());
    addChild(*parent, std::move(copy));
    ++run.laid;
    run.notes.push_back(author + ": copy stamped at " + transformJson(*made->transform())["position"].dump());
  }
  return true;
}

bool layDecalsInFile(const std::filesystem::path& in, const std::filesystem::path& out, DecalRun& run,
                     std::string& error) {
  std::ifstream f(in, std::ios::binary);
  if (!f) {
    error = in.string() + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << f.rdbuf();
  nlohmann::json file;
  if (!parseJsonFile(text.str(), in.string(), file, error)) return false;
  // The label is the file name without its extension. On failure the function returns before
  // writing, so a half-changed JSON never reaches out.
  if (!layDecals(file, in.stem().string(), run, error)) return false;
  return writeSceneFile(out, file, error);
}

}  // namespace heft::levels
