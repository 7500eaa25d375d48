#pragma once
// Run-time type information for components: the registered name, a factory, the fields a scene file
// may set (each can also copy itself into a clone) and the methods callable by name (invoke,
// interface wiring, scripts). Scene-file field loading lives in engine/assets; this header only
// stores the functions.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace heft {

class Component;
class GameObject;
class FieldLoadContext;
class CloneMap;

/// The optional argument of a method called by name: none, int, float or string.
using MethodArg = std::variant<std::monostate, int, float, std::string>;

/// A note attached to a field for tools (an editor-only attribute): its name and named values.
struct FieldAttribute {
  std::string name;
  std::vector<std::pair<std::string, std::string>> values;
};

/// One registered field.
struct FieldInfo {
  std::string name;
  /// The field's value type as scene files write it ("float", "Ref<Image>", "list of string").
  std::string typeName;
  /// Tool-only notes (shown by `heft --describe TYPE`); the engine itself ignores them.
  std::vector<FieldAttribute> attributes;
  /// Sets the field from its scene-file value; returns an error text or "" on success.
  std::function<std::string(Component&, const nlohmann::json&, FieldLoadContext&)> load;
  /// Copies the field from an original into its clone, remapping references into the clone.
  std::function<void(const Component& from, Component& to, const CloneMap&)> copy;
};

/// One method callable by name.
struct MethodInfo {
  std::string name;
  /// The argument kind the method takes (index into MethodArg: 0 none, 1 int, 2 float, 3 string).
  int argKind = 0;
  std::function<void(Component&, const MethodArg&)> call;
};

/// Everything the engine knows about a component type.
struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  const TypeInfo* base = nullptr;  // fields and methods of the base type are found through it

  /// The field with the name (own or inherited), or nullptr.
  const FieldInfo* findField(std::string_view fieldName) const;
  /// The method with the name (own or inherited), or nullptr.
  const MethodInfo* findMethod(std::string_view methodName) const;
  /// True if this type is `other` or derives from it.
  bool isA(const TypeInfo* other) const;
};

/// The process-wide table of component types by name.
class TypeRegistry {
 public:
  static TypeRegistry& instance();
  /// Adds a type; a second registration under the same name replaces nothing and returns the first.
  TypeInfo& add(TypeInfo info);
  /// The type with the name, or nullptr.
  const TypeInfo* find(std::string_view name) const;
  /// Names of every registered type (for error messages that list what exists).
  std::vector<std::string> names() const;

 private:
  std::unordered_map<std::string, std::unique_ptr<TypeInfo>> types_;
};

/// The registered type of T, kept in a per-type slot that registration fills (nullptr before).
template <class T>
const TypeInfo*& typeInfoSlot() {
  static const TypeInfo* info = nullptr;
  return info;
}
template <class T>
const TypeInfo* typeInfoOf() {
  return typeInfoSlot<T>();
}

/// Calls a registered method of a component by name; logs and returns false if there is none or
/// the argument kind does not fit (an int is accepted where a float is expected).
bool callMethod(Component& component, std::string_view method, const MethodArg& arg = {});

}  // namespace heft
