#pragma once
// Scene and template files.
//
// A file holds {"objects": [object, ...]} (a scene) or {"object": object} (a template). An object:
//   {"name": "...", "tag": "...", "layer": 10 | "Weapon", "active": true,
//    "transform": {"position": [x,y,z], "rotation": [pitch,yaw,roll], "scale": [x,y,z]},
//    "components": [{"type": "Registered", "fields": {...}}, ...],
//    "children": [object | {"template": "name", "overrides": {...}}, ...]}
// References in fields are paths of names: in a scene from a root object ("game/uiCanvas/play"),
// in a template from the template root ("" or "." is the root itself, "blade/tip" below it).
// Overrides of a template instance may set name, tag, layer, active, transform,
// "components": {"Type": {field: value}} (first component of that type), "addComponents": [...],
// "children": {"path": {overrides}}, "addChildren": [object, ...].
// Every problem fails the whole load with one message naming the file, the object path and field.

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/world.h"

namespace heft {

/// Objects nested deeper than this (children, and template instances counted with their own
/// levels) fail the load; the game's deepest tree is about 15.
inline constexpr int kMaxObjectDepth = 128;

/// Builds the objects of a parsed scene file as roots of `scene`. On failure nothing stays.
bool buildSceneObjects(World& world, Scene& scene, const nlohmann::json& file, std::string_view fileLabel,
                       std::string& error);
/// Builds a template's object tree as a root of `scene` (the template store). nullptr on failure.
GameObject* buildTemplateObject(World& world, Scene& scene, const nlohmann::json& file, std::string_view fileLabel,
                                std::string& error);

/// Scenes from assets/scenes/<name>.json in the order of the project's scene list.
class FileSceneSource : public SceneSource {
 public:
  explicit FileSceneSource(std::vector<std::string> sceneNames) : names_(std::move(sceneNames)) {}
  int sceneCount() const override { return int(names_.size()); }
  std::string sceneName(int index) const override;
  std::shared_ptr<void> prepare(int index, std::string& error) override;
  bool build(World& world, Scene& into, const std::shared_ptr<void>& prepared, std::string& error) override;

 private:
  std::vector<std::string> names_;
};

}  // namespace heft
