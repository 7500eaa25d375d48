#include "engine/assets/assets.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_paths.h"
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
  projectLoaded_ = true;
  std::string text, err;
  fs::path p = assets::path("project.json");
  if (!storage::readFile(p, text, err)) {
    log::warning("no project settings at " + p.string() + "; using defaults");
    return project_;
  }
  if (!parseProjectSettings(text, project_, err)) log::error(err + "; using defaults");
  return project_;
}

std::string Assets::resolveTemplateFile(std::string_view name) {
  std::string rel = "templates/" + std::string(name) + ".json";
  std::error_code ec;
  if (fs::is_regular_file(assets::path(rel), ec)) return rel;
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
  if (auto it = templates_.find(name); it != templates_.end() && it->second) return true;
  return !resolveTemplateFile(name).empty();
}

GameObject* Assets::loadTemplate(std::string_view name) {
  if (auto it = templates_.find(name); it != templates_.end()) {
    if (it->second && !it->second->isDestroyed()) return it->second;
    if (!it->second) return nullptr;  // failed before; said so then
  }
  std::string rel = resolveTemplateFile(name);
  if (rel.empty()) {
    log::error("template '" + std::string(name) + "' not found under " + assets::path("templates").string());
    templates_[std::string(name)] = nullptr;
    return nullptr;
  }
  std::string text, err;
  GameObject* root = nullptr;
  if (storage::readFile(assets::path(rel), text, err)) {
    try {
      nlohmann::json j = nlohmann::json::parse(text);
      root = buildTemplateObject(world_, world_.storeScene(), j, rel, err);
    } catch (const nlohmann::json::parse_error& e) {
      err = rel + ": malformed JSON: " + e.what();
    }
  }
  if (!root) log::error(err);
  templates_[std::string(name)] = root;
  return root;
}

GameObject* Assets::addTemplateFromText(std::string_view name, std::string_view text, std::string& error) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = std::string(name) + ": malformed JSON";
    return nullptr;
  }
  GameObject* root = buildTemplateObject(world_, world_.storeScene(), j, std::string(name), error);
  if (root) templates_[std::string(name)] = root;
  return root;
}

GameObject* TemplateRef::get(World& world) const {
  if (name.empty()) return nullptr;
  return Assets::of(world).loadTemplate(name);
}

}  // namespace heft
