#pragma once
// Registering component types: a name, a factory, fields that scene files set and clones copy,
// and methods callable by name.
//
//   TypeBuilder<Spinner>("Spinner")
//       .field("speed", &Spinner::speed)                     // public member
//       .property<float>("mass", &Body::mass, &Body::setMass)  // getter + setter
//       .method("spinFaster", &Spinner::spinFaster);         // void(), void(int), void(float), void(const std::string&)
//
// A field's type needs a FieldCodec (bool, int, float, double, string, Vec2/3/4, Quat as Euler
// degrees, Color as "#RRGGBB[AA]" or [r,g,b(,a)], enums as int, std::vector of those, Ref<T> as
// {"ref": "path"}, TemplateRef as a name, MethodCallList as wiring entries).

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/clone_map.h"
#include "engine/assets/field_context.h"
#include "engine/assets/method_call.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/type_info.h"

namespace heft {

using Json = nlohmann::json;

/// Reads a field from JSON and copies it into a clone. Specialise for new field types.
template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
inline std::string kindError(const char* want, const Json& v) {
  return std::string("expected ") + want + ", found " + v.type_name();
}
bool loadFloats(const Json& v, float* out, int n, std::string& err);
/// "value 1e+300 does not fit <what>".
std::string rangeError(const Json& v, const char* what);

/// Whether a finite double is representable as T (a float or double) without overflow.
template <class T>
bool fitsFloat(double d) {
  return std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<T>::max());
}

/// Reads a JSON number into an integer type, refusing fractions and values outside its range.
template <class T>
std::string loadInteger(const Json& v, T& out) {
  using L = std::numeric_limits<T>;
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (u > uint64_t(L::max())) return rangeError(v, "this integer field");
    out = T(u);
  } else if (v.is_number_integer()) {
    int64_t i = v.get<int64_t>();
    if ((L::is_signed && i < int64_t(L::min())) || (!L::is_signed && i < 0) ||
        (i > 0 && uint64_t(i) > uint64_t(L::max())))
      return rangeError(v, "this integer field");
    out = T(i);
  } else {
    double d = v.get<double>();
    if (!std::isfinite(d) || d != std::floor(d)) return "expected an integer, found " + v.dump();
    if (d < double(L::min()) || d >= double(L::max()) + 1.0) return rangeError(v, "this integer field");
    out = T(d);
  }
  return {};
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static std::string load(bool& out, const Json& v, FieldLoadContext&) {
    if (v.is_boolean()) out = v.get<bool>();
    else if (v.is_number_unsigned()) out = v.get<uint64_t>() != 0;  // any width: 4294967296 is not 0
    else if (v.is_number_integer()) out = v.get<int64_t>() != 0;
    else return detail::kindError("a boolean", v);
    return {};
  }
  static void copy(const bool& a, bool& b, const CloneMap&) { b = a; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::string load(T& out, const Json& v, FieldLoadContext&) {
    if (v.is_boolean()) {
      out = v.get<bool>() ? 1 : 0;
      return {};
    }
    if (!v.is_number()) return detail::kindError("an integer", v);
    return detail::loadInteger(v, out);
  }
  static void copy(const T& a, T& b, const CloneMap&) { b = a; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static std::string load(T& out, const Json& v, FieldLoadContext&) {
    if (!v.is_number()) return detail::kindError("a number", v);
    double d = v.get<double>();
    if (!detail::fitsFloat<T>(d)) return detail::rangeError(v, "a number field");
    out = T(d);
    return {};
  }
  static void copy(const T& a, T& b, const CloneMap&) { b = a; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static std::string load(T& out, const Json& v, FieldLoadContext&) {
    if (!v.is_number_integer()) return detail::kindError("an integer (enum value)", v);
    std::underlying_type_t<T> n{};
    if (std::string err = detail::loadInteger(v, n); !err.empty()) return err;
    out = T(n);
    return {};
  }
  static void copy(const T& a, T& b, const CloneMap&) { b = a; }
};

template <>
struct FieldCodec<std::string> {
  static std::string load(std::string& out, const Json& v, FieldLoadContext&) {
    if (!v.is_string()) return detail::kindError("a string", v);
    out = v.get<std::string>();
    return {};
  }
  static void copy(const std::string& a, std::string& b, const CloneMap&) { b = a; }
};

template <int N>
struct VecCodec {
  using V = glm::vec<N, float, glm::defaultp>;
  static std::string load(V& out, const Json& v, FieldLoadContext&) {
    std::string err;
    float f[4];
    if (!detail::loadFloats(v, f, N, err)) return err;
    for (int i = 0; i < N; ++i) out[i] = f[i];
    return {};
  }
  static void copy(const V& a, V& b, const CloneMap&) { b = a; }
};
template <>
struct FieldCodec<Vec2> : VecCodec<2> {};
template <>
struct FieldCodec<Vec3> : VecCodec<3> {};
template <>
struct FieldCodec<Vec4> : VecCodec<4> {};

/// Quaternions are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<Quat> {
  static std::string load(Quat& out, const Json& v, FieldLoadContext&) {
    std::string err;
    float f[3];
    if (!detail::loadFloats(v, f, 3, err)) return err;
    out = quatFromEuler({f[0], f[1], f[2]});
    return {};
  }
  static void copy(const Quat& a, Quat& b, const CloneMap&) { b = a; }
};

template <>
struct FieldCodec<Color> {
  static std::string load(Color& out, const Json& v, FieldLoadContext&);
  static void copy(const Color& a, Color& b, const CloneMap&) { b = a; }
};

/// References: {"ref": "path/in/file"} (or a bare path string); null for none. A Ref<Component>
/// names the component's registered type: {"ref": "path", "component": "Type"}.
template <class T>
struct FieldCodec<Ref<T>> {
  static std::string load(Ref<T>& out, const Json& v, FieldLoadContext& ctx) {
    if (v.is_null()) {
      out = nullptr;
      return {};
    }
    std::string path;
    if (v.is_string()) path = v.get<std::string>();
    else if (v.is_object() && v.contains("ref") && v["ref"].is_string()) path = v["ref"].get<std::string>();
    else return detail::kindError("a reference {\"ref\": \"path\"}", v);
    std::string type;
    if constexpr (std::is_same_v<T, Component>) {
      // A field that may hold any component names the type it wants: {"ref": "path", "component": "Type"}.
      if (!v.is_object() || !v.contains("component") || !v["component"].is_string())
        return "a reference to a component of any type needs its type: {\"ref\": \"path\", \"component\": \"Type\"}";
      type = v["component"].get<std::string>();
    } else if constexpr (!std::is_same_v<T, GameObject>) {
      if constexpr (std::is_same_v<T, Transform>) type = "Transform";
      else if (const TypeInfo* ti = typeInfoOf<T>()) type = ti->name;
      else type = "?";  // a component type that was never registered
    }
    ctx.requestRef(std::move(path), type, [&out](GameObject* g, Component* c) {
      if constexpr (std::is_same_v<T, GameObject>) out = Ref<T>(g);
      else out = Ref<T>(dynamic_cast<T*>(c));
    });
    return {};
  }
  static void copy(const Ref<T>& a, Ref<T>& b, const CloneMap& map) { b = map.remap(a); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string load(std::vector<T>& out, const Json& v, FieldLoadContext& ctx) {
    if (!v.is_array()) return detail::kindError("an array", v);
    out.clear();
    out.resize(v.size());  // sized first: reference requests keep pointers into the elements
    for (size_t i = 0; i < v.size(); ++i) {
      std::string err = FieldCodec<T>::load(out[i], v[i], ctx);
      if (!err.empty()) return "element " + std::to_string(i) + ": " + err;
    }
    return {};
  }
  static void copy(const std::vector<T>& a, std::vector<T>& b, const CloneMap& map) {
    b.resize(a.size());
    for (size_t i = 0; i < a.size(); ++i) FieldCodec<T>::copy(a[i], b[i], map);
  }
};

/// Wiring entries: [{"target": "path", "component": "Type", "method": "name", "arg": 3}, ...].
template <>
struct FieldCodec<MethodCallList> {
  static std::string load(MethodCallList& out, const Json& v, FieldLoadContext& ctx);
  static void copy(const MethodCallList& a, MethodCallList& b, const CloneMap& map);
};

namespace detail {
template <class T>
struct CompoundName;
template <class T>
std::string compoundTypeName() { return CompoundName<T>::get(); }
}  // namespace detail

/// The name `heft --describe` prints for a field type.
template <class T>
std::string fieldTypeName() {
  if constexpr (std::is_same_v<T, bool>) return "bool";
  else if constexpr (std::is_enum_v<T>) return "enum (int)";
  else if constexpr (std::is_integral_v<T>) return "int";
  else if constexpr (std::is_floating_point_v<T>) return "float";
  else if constexpr (std::is_same_v<T, std::string>) return "string";
  else if constexpr (std::is_same_v<T, Vec2>) return "Vec2";
  else if constexpr (std::is_same_v<T, Vec3>) return "Vec3";
  else if constexpr (std::is_same_v<T, Vec4>) return "Vec4";
  else if constexpr (std::is_same_v<T, Quat>) return "rotation (Euler degrees)";
  else if constexpr (std::is_same_v<T, Color>) return "Color";
  else if constexpr (std::is_same_v<T, MethodCallList>) return "wired calls";
  else return detail::compoundTypeName<T>();
}

namespace detail {
template <class T>
struct CompoundName {
  static std::string get() { return "value"; }
};
template <class T>
struct CompoundName<Ref<T>> {
  static std::string get() {
    if constexpr (std::is_same_v<T, GameObject>) return "Ref<GameObject>";
    else if constexpr (std::is_same_v<T, Component>) return "Ref<Component>";
    else if (const TypeInfo* ti = typeInfoOf<T>()) return "Ref<" + ti->name + ">";
    else return "Ref<component>";
  }
};
template <class T>
struct CompoundName<std::vector<T>> {
  static std::string get() { return "list of " + fieldTypeName<T>(); }
};
}  // namespace detail

/// Builds and registers a component type. Registration happens when the builder goes out of scope.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(std::string name) {
    info_.name = std::move(name);
    if constexpr (!std::is_abstract_v<T>) {
      info_.create = []() -> std::unique_ptr<Component> {
        auto c = std::make_unique<T>();
        if constexpr (std::is_base_of_v<Behaviour, T>) c->setTickMask(tickMaskOf<T>());
        return c;
      };
    }
  }
  ~TypeBuilder() {
    TypeInfo& registered = TypeRegistry::instance().add(std::move(info_));
    typeInfoSlot<T>() = &registered;
  }
  TypeBuilder(const TypeBuilder&) = delete;
  TypeBuilder& operator=(const TypeBuilder&) = delete;

  /// Inherits the fields and methods of an already registered base type.
  template <class Base>
  TypeBuilder& base() {
    info_.base = typeInfoOf<Base>();
    return *this;
  }

  /// A public data member.
  template <class F>
  TypeBuilder& field(std::string name, F T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = fieldTypeName<F>();
    f.load = [member](Component& c, const Json& v, FieldLoadContext& ctx) {
      return FieldCodec<F>::load(static_cast<T&>(c).*member, v, ctx);
    };
    f.copy = [member](const Component& a, Component& b, const CloneMap& map) {
      FieldCodec<F>::copy(static_cast<const T&>(a).*member, static_cast<T&>(b).*member, map);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// A value read with a getter and written with a setter (for fields that must react).
  template <class F, class Getter, class Setter>
  TypeBuilder& property(std::string name, Getter get, Setter set) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = fieldTypeName<F>();
    f.load = [set](Component& c, const Json& v, FieldLoadContext& ctx) {
      F value{};
      std::string err = FieldCodec<F>::load(value, v, ctx);
      if (err.empty()) (static_cast<T&>(c).*set)(value);
      return err;
    };
    f.copy = [get, set](const Component& a, Component& b, const CloneMap& map) {
      F value{};
      FieldCodec<F>::copy((static_cast<const T&>(a).*get)(), value, map);
      (static_cast<T&>(b).*set)(value);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// Attaches a tool-only note to the field registered last (ignored when there is none yet).
  TypeBuilder& attribute(FieldAttribute a) {
    if (!info_.fields.empty()) info_.fields.back().attributes.push_back(std::move(a));
    return *this;
  }

  TypeBuilder& method(std::string name, void (T::*fn)()) {
    info_.methods.push_back({std::move(name), 0, [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  TypeBuilder& method(std::string name, void (T::*fn)(int)) {
    info_.methods.push_back({std::move(name), 1, [fn](Component& c, const MethodArg& a) {
                               (static_cast<T&>(c).*fn)(std::get<int>(a));
                             }});
    return *this;
  }
  TypeBuilder& method(std::string name, void (T::*fn)(float)) {
    info_.methods.push_back({std::move(name), 2, [fn](Component& c, const MethodArg& a) {
                               (static_cast<T&>(c).*fn)(std::get<float>(a));
                             }});
    return *this;
  }
  TypeBuilder& method(std::string name, void (T::*fn)(const std::string&)) {
    info_.methods.push_back({std::move(name), 3, [fn](Component& c, const MethodArg& a) {
                               (static_cast<T&>(c).*fn)(std::get<std::string>(a));
                             }});
    return *this;
  }
  /// Any callable taking (T&) or (T&, const MethodArg&) — for methods with other signatures.
  template <class F>
  TypeBuilder& methodFn(std::string name, int argKind, F fn) {
    info_.methods.push_back({std::move(name), argKind, [fn](Component& c, const MethodArg& a) {
                               if constexpr (std::is_invocable_v<F, T&, const MethodArg&>) fn(static_cast<T&>(c), a);
                               else fn(static_cast<T&>(c));
                             }});
    return *this;
  }

 private:
  TypeInfo info_;
};

}  // namespace heft
