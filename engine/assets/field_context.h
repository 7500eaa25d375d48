#pragma once
// FieldLoadContext: what a field loader may need while a scene or template file is read: where it
// is (for error messages), and a way to ask for references that resolve once every object exists.

#include <functional>
#include <string>
#include <vector>

namespace heft {

class GameObject;
class Component;
struct TypeInfo;

class FieldLoadContext {
 public:
  /// A reference request: resolve `path` (within the file) and hand the object to `assign`.
  struct Pending {
    std::string path;          // path of names from the file's root object(s)
    std::string componentType; // "" for an object reference
    std::function<void(GameObject*, Component*)> assign;
    std::string where;         // "file: object path: field" for errors
  };

  /// Describes the place being loaded ("levels/level0.json: object 'a/b': field 'x' of 'Type'").
  std::string where;
  /// Object whose fields are being loaded (its path is relative to the file root).
  GameObject* object = nullptr;
  /// Requests collected during loading; the loader resolves them at the end.
  std::vector<Pending> pending;

  /// Asks for the object (or its component of `componentType`) at `path`.
  void requestRef(std::string path, std::string componentType, std::function<void(GameObject*, Component*)> assign) {
    pending.push_back({std::move(path), std::move(componentType), std::move(assign), where});
  }
};

}  // namespace heft
