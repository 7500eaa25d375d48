/*
 * Holds the component types by name and calls their methods from text. Lookups go from a type to
 * its bases, so a derived entry hides a base entry of the same name. callMethod ties this
 * together: it takes the component's type, finds the method, fits the argument and runs the stored
 * function.
 */
#include "engine/core/type_info.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace heft {

const FieldInfo* TypeInfo::findField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const MethodInfo& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}

// Compares addresses, not names; a null `other` gives false.
bool TypeInfo::isA(const TypeInfo* other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == other) return true;
  return false;
}

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry r;
  return r;
}

TypeInfo& TypeRegistry::add(TypeInfo info) {
  auto it = types_.find(info.name);
  if (it != types_.end()) return *it->second;
  // Each TypeInfo has its own allocation, so references and base pointers to it stay valid when
  // the map rehashes.
  auto owned = std::make_unique<TypeInfo>(std::move(info));
  TypeInfo& ref = *owned;
  types_.emplace(ref.name, std::move(owned));
  return ref;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = types_.find(std::string(name));
  return it == types_.end() ? nullptr : it->second.get();
}

// The order is that of the hash map, so it is unspecified.
std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : types_) out.push_back(k);
  return out;
}

bool callMethod(Component& c, std::string_view method, const MethodArg& arg) {
  const TypeInfo* t = c.typeInfo();
  const MethodInfo* m = t ? t->findMethod(method) : nullptr;
  if (!m) {
    log::error("no method '" + std::string(method) + "' on " + (t ? t->name : std::string("component")) +
               " of '" + c.gameObject()->name() + "'");
    return false;
  }
  // Works on a copy because the caller's argument is const and may need converting.
  MethodArg a = arg;
  // Variant index 1 is int and 2 is float: an int 3 for a float method becomes 3.0f and passes the
  // check below. A float is not converted to int.
  if (m->argKind == 2 && a.index() == 1) a = float(std::get<int>(a));
  // A method of kind 0 accepts any argument, which is still handed to its function.
  if (m->argKind != 0 && int(a.index()) != m->argKind) {
    log::error("method '" + m->name + "' of " + t->name + " needs an argument of another kind");
    return false;
  }
  m->call(c, a);
  return true;
}

}  // namespace heft
