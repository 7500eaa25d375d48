/*
 * Parses the longer JSON field formats: float arrays, colours and lists of wired method calls. The
 * codecs return an error text, empty on success, while loadFloats returns a bool and fills err.
 * Numbers bound for a float are range-checked as doubles before narrowing. A wired call has its
 * component type, method and argument checked against the type registry at once, but its target
 * object is only requested from the load context, which fills it in through a callback once the
 * path can be looked up.
 */
#include "engine/assets/reflect.h"

namespace heft {

namespace detail {
// Elements ahead of a bad one are already in out when this fails, so the vector and quaternion
// codecs pass a local array and assign their result only on success.
bool loadFloats(const Json& v, float* out, int n, std::string& err) {
  if (!v.is_array() || int(v.size()) != n) {
    err = "expected an array of " + std::to_string(n) + " numbers, found " +
          (v.is_array() ? "an array of " + std::to_string(v.size()) : std::string(v.type_name()));
    return false;
  }
  for (int i = 0; i < n; ++i) {
    if (!v[size_t(i)].is_number()) {
      err = "element " + std::to_string(i) + " is not a number";
      return false;
    }
    double d = v[size_t(i)].get<double>();
    // 1e300 is a valid JSON number and a finite double, but lies beyond the largest float (about
    // 3.4e38), where the cast would be undefined.
    if (!fitsFloat<float>(d)) {
      err = "element " + std::to_string(i) + ": " + rangeError(v[size_t(i)], "a number field");
      return false;
    }
    out[i] = float(d);
  }
  return true;
}

std::string rangeError(const Json& v, const char* what) { return "value " + v.dump() + " does not fit " + what; }
}  // namespace detail

std::string FieldCodec<Color>::load(Color& out, const Json& v, FieldLoadContext&) {
  if (v.is_string()) {
    if (!colorFromHex(v.get<std::string>().c_str(), out))
      return "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + v.get<std::string>() + "\"";
    return {};
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    // Alpha starts at 1, so [1, 0, 0] becomes the opaque red {1, 0, 0, 1}.
    float f[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) return "colour element " + std::to_string(i) + " is not a number";
      double d = v[i].get<double>();
      if (!detail::fitsFloat<float>(d)) return "colour element " + std::to_string(i) + ": " + detail::rangeError(v[i], "a colour");
      f[i] = float(d);
    }
    out = Color(f[0], f[1], f[2], f[3]);
    return {};
  }
  return detail::kindError("a colour", v);
}

std::string FieldCodec<MethodCallList>::load(MethodCallList& out, const Json& v, FieldLoadContext& ctx) {
  if (!v.is_array()) return detail::kindError("an array of wiring entries", v);
  out.calls.clear();
  // The list gets its full size before the loop because each target callback keeps a reference to
  // its element; growing it later would move the elements and leave those references dangling.
  out.calls.resize(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    const Json& e = v[i];
    MethodCall& call = out.calls[i];
    if (!e.is_object() || !e.contains("target") || !e.contains("component") || !e.contains("method"))
      return "wiring entry " + std::to_string(i) + " needs \"target\", \"component\" and \"method\"";
    if (!e["target"].is_string() || !e["component"].is_string() || !e["method"].is_string())
      return "wiring entry " + std::to_string(i) + ": target, component and method must be strings";
    call.component = e["component"].get<std::string>();
    call.method = e["method"].get<std::string>();
    const TypeInfo* t = TypeRegistry::instance().find(call.component);
    if (!t) return "wiring entry " + std::to_string(i) + ": unknown component type '" + call.component + "'";
    const MethodInfo* m = t->findMethod(call.method);
    if (!m) return "wiring entry " + std::to_string(i) + ": " + call.component + " has no method '" + call.method + "'";
    if (e.contains("arg")) {
      const Json& a = e["arg"];
      if (a.is_number_integer()) {
        int n = 0;
        if (std::string err = detail::loadInteger(a, n); !err.empty()) return "wiring entry " + std::to_string(i) + ": arg: " + err;
        call.arg = n;
      } else if (a.is_number_float()) {
        if (!detail::fitsFloat<float>(a.get<double>()))
          return "wiring entry " + std::to_string(i) + ": arg: " + detail::rangeError(a, "a number argument");
        call.arg = float(a.get<double>());
      }
      else if (a.is_string()) call.arg = a.get<std::string>();
      else return "wiring entry " + std::to_string(i) + ": arg must be a number or a string";
      // JSON writes a whole float as 3, which arrives as an int, so a method taking a float gets
      // 3.0f. The reverse is not done: 3.0 for an int method fails the kind check below.
      if (m->argKind == 2 && call.arg.index() == 1) call.arg = float(std::get<int>(call.arg));
    }
    // The variant index doubles as the argument kind: 0 none, 1 int, 2 float, 3 string, matching
    // the numbers TypeBuilder::method registers.
    if (int(call.arg.index()) != m->argKind)
      return "wiring entry " + std::to_string(i) + ": " + call.component + "." + call.method +
             (m->argKind == 0 ? " takes no argument" : " needs an argument of another kind");
    std::string target = e["target"].get<std::string>();
    ctx.requestRef(target, "", [&call](GameObject* g, Component*) { call.target = Ref<GameObject>(g); });
  }
  return {};
}

void FieldCodec<MethodCallList>::copy(const MethodCallList& a, MethodCallList& b, const CloneMap& map) {
  b.calls = a.calls;
  // The plain copy above still holds the source's targets, so each one goes through the clone map.
  for (MethodCall& c : b.calls) c.target = map.remap(c.target);
}

}  // namespace heft
