#pragma once
// Writing scene and template files (the format of scene_loader.h) from tools: an object's
// transform as the file gives it, a JSON path of child indices to an object, and the file itself
// written whole and atomically in the generators' layout (one space per level).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace heft {

class GameObject;
class Transform;

/// {"position", "rotation" (Euler degrees), and "scale" unless 1} of the local transform.
nlohmann::json transformJson(const Transform& t);

/// Child indices from `root` down to `object` (empty for the root); nothing when `object` is not
/// under `root`.
std::optional<std::vector<size_t>> childPath(const GameObject& root, const GameObject& object);

/// The object of a file's tree at a path of child indices (from the "object" of a template or the
/// "objects" root at path[0] of a scene); nullptr when the path leaves the file, as it does at a
/// template instance (whose objects live in another file).
nlohmann::json* objectAt(nlohmann::json& file, const std::vector<size_t>& path);

/// Writes a scene or template file (false with `error`); a reader never sees half a file.
bool writeSceneFile(const std::filesystem::path& file, const nlohmann::json& content, std::string& error);

}  // namespace heft
