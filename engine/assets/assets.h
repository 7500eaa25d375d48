#pragma once
// Assets: the per-world resource service. Loads the project settings and templates by name from
// the asset root (engine/assets/asset_paths.h) and keeps each template built once, in the world's
// template store, where its objects never awake or tick.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/project_settings.h"
#include "engine/core/module.h"

namespace heft {

class GameObject;
class World;

/// Templates built inside templates more than this deep fail (the game's deepest chain is 3).
inline constexpr size_t kMaxTemplateNesting = 32;

class Assets : public Module {
 public:
  explicit Assets(World& world) : world_(world) {}
  /// The world's asset service, made on first use.
  static Assets& of(World& world);

  /// Project settings (loaded from project.json on first use; defaults and a log line if missing
  /// or refused, with the reason in projectError()).
  const ProjectSettings& project();
  /// Why project.json was refused ("" if it loaded, or there is none).
  const std::string& projectError() const { return projectError_; }
  /// Replaces the project settings (tests).
  void setProject(const ProjectSettings& s) {
    project_ = s;
    projectLoaded_ = true;
  }

  /// The template with the name: a path under templates/ without ".json" ("weapons/salami"), or a
  /// bare file name found anywhere under templates/ ("salami"). Built once; nullptr if it is
  /// missing or bad (a template that includes itself, directly or through others, is bad), with
  /// the reason in `error` when asked for, else in one log line naming the file and the problem.
  GameObject* loadTemplate(std::string_view name, std::string* error = nullptr);
  /// True if a template file with the name exists (nothing is built).
  bool hasTemplate(std::string_view name);
  /// Builds a template from JSON text under a name (tests, and templates made by code).
  GameObject* addTemplateFromText(std::string_view name, std::string_view jsonText, std::string& error);

 private:
  std::string resolveTemplateFile(std::string_view name);
  World& world_;
  ProjectSettings project_;
  bool projectLoaded_ = false;
  std::string projectError_;
  std::map<std::string, GameObject*, std::less<>> templates_;
  std::map<std::string, std::string, std::less<>> failures_;  // name -> why it could not be built
  std::vector<std::string> building_;                          // files of the templates being built, outermost first
  std::map<std::string, std::string, std::less<>> fileIndex_;  // bare name -> relative path
  bool indexed_ = false;
};

/// A field that names a template; resolved when used.
struct TemplateRef {
  std::string name;
  /// The template object, or nullptr (logged) if it cannot be loaded.
  GameObject* get(World& world) const;
  bool empty() const { return name.empty(); }
};

}  // namespace heft

#include "engine/assets/reflect.h"

namespace heft {
/// A template reference is written as its name.
template <>
struct FieldCodec<TemplateRef> {
  static std::string load(TemplateRef& out, const Json& v, FieldLoadContext&) {
    if (v.is_null()) {
      out.name.clear();
      return {};
    }
    if (!v.is_string()) return detail::kindError("a template name", v);
    out.name = v.get<std::string>();
    return {};
  }
  static void copy(const TemplateRef& a, TemplateRef& b, const CloneMap&) { b = a; }
};
}  // namespace heft
