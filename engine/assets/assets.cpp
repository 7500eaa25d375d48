/*
 * Finds template files by name, builds them into the world's template store and remembers the
 * outcome, good or bad, under the name. A request goes from the cache to the file lookup, then to
 * parsing and building; a template that needs another comes back through loadTemplate while
 * building_ still holds the outer file. Project settings are likewise read once, on first use.
 */
#include "engine/assets/assets.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_paths.h"
#include "engine/assets/json_file.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/storage.h"

namespace heft {
namespace fs = std::filesystem;

Assets& Assets::of(World& world) {
  if (Assets* a = world.module<Assets>()) return *a;
  return world.addModule<Assets>(world);
}

const ProjectSettings& Assets::project() {
  if (projectLoaded_) return project_;
  // Set before reading, so a missing or refused file is tried and logged once and later calls
  // return the defaults.
  projectLoaded_ = true;
  std::string text, err;
  fs::path p = assets::path("project.json");
  if (!storage::readFile(p, text, err)) {
    log::warning("no project settings at " + p.string() + "; using defaults");
    return project_;
  }
  if (!parseProjectSettings(text, project_, err)) {
    projectError_ = err;
    log::error(err + "; using defaults");
  }
  return project_;
}

std::string Assets::resolveTemplateFile(std::string_view name) {
  std::string rel = "templates/" + std::string(name) + ".json";
  std::error_code ec;
  if (fs::is_regular_file(assets::path(rel), ec)) return rel;
  // The index is made once, at the first name that is not a direct path, so a file added to a
  // subfolder later is found by its relative name but not by its bare one.
  if (!indexed_) {
    indexed_ = true;
    fs::path root = assets::path("templates");
    if (fs::is_directory(root, ec))
      for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        std::string stem = it->path().stem().string();
        std::string relPath = "templates/" + fs::relative(it->path(), root).generic_string();
        fileIndex_.emplace(stem, relPath);  // first found wins
      }
  }
  auto it = fileIndex_.find(name);
  return it == fileIndex_.end() ? std::string() : it->second;
}

bool Assets::hasTemplate(std::string_view name) {
  // A null entry marks an earlier failed build; it falls through to the file check, so a broken
  // template still counts as existing.
  if (auto it = templates_.find(name); it != templates_.end() && it->second) return true;
  return !resolveTemplateFile(name).empty();
}

GameObject* Assets::loadTemplate(std::string_view name, std::string* error) {
  auto failed = [&](const std::string& why) -> GameObject* {
    if (error) *error = why;
    else log::error(why);
    return nullptr;
  };
  if (auto it = templates_.find(name); it != templates_.end()) {
    // A destroyed template passes neither test and is built again from its file.
    if (it->second && !it->second->isDestroyed()) return it->second;
    if (!it->second) {  // failed before; said so then
      auto f = failures_.find(name);
      return error ? failed(f != failures_.end() ? f->second : "it could not be built") : nullptr;
    }
  }
  std::string rel = resolveTemplateFile(name);
  std::string err;
  GameObject* root = nullptr;
  if (rel.empty()) {
    err = "template '" + std::string(name) + "' not found under " + assets::path("templates").string();
  } else if (std::find(building_.begin(), building_.end(), rel) != building_.end()) {
    // Not remembered as failed: the outer build that is still running fails with this reason.
    std::string chain;
    for (auto it = std::find(building_.begin(), building_.end(), rel); it != building_.end(); ++it) chain += *it + " -> ";
    return failed(rel + " includes itself (" + chain + rel + ")");
  } else if (building_.size() >= kMaxTemplateNesting) {
    return failed(rel + ": templates nested more than " + std::to_string(kMaxTemplateNesting) + " deep");
  } else {
    std::string text;
    nlohmann::json j;
    // Held during the build so that nested requests can see it: if a needs b and b needs a, the
    // second request for a finds its file here and fails.
    building_.push_back(rel);
    if (storage::readFile(assets::path(rel), text, err) && parseJsonFile(text, rel, j, err))
      root = buildTemplateObject(world_, world_.storeScene(), j, rel, err);
    building_.pop_back();
  }
  // Keyed by the name as asked for, not by the file. Null is stored too, which stops later
  // attempts.
  templates_[std::string(name)] = root;
  if (!root) {
    failures_[std::string(name)] = err;
    return failed(err);
  }
  return root;
}

GameObject* Assets::addTemplateFromText(std::string_view name, std::string_view text, std::string& error) {
  nlohmann::json j;
  if (!parseJsonFile(text, name, j, error)) return nullptr;
  GameObject* root = buildTemplateObject(world_, world_.storeScene(), j, std::string(name), error);
  // Replaces whatever the name held, including a remembered failure; a failed build leaves the old
  // entry in place.
  if (root) templates_[std::string(name)] = root;
  return root;
}

GameObject* TemplateRef::get(World& world) const {
  if (name.empty()) return nullptr;
  return Assets::of(world).loadTemplate(name);
}

}  // namespace heft
