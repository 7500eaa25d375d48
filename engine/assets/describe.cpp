/*
 * Writes a type as text by walking its base chain, once for fields and once for methods. Both
 * walks recurse into the base before adding their own lines, so inherited members come first, from
 * the root type down.
 */
#include "engine/assets/describe.h"

namespace heft {
namespace {

const char* argName(int kind) {
  switch (kind) {
    case 1: return "int";
    case 2: return "float";
    case 3: return "string";
    // Other kinds print nothing, so the method reads as name().
    default: return "";
  }
}

void describeInto(const TypeInfo& t, std::string& out) {
  if (t.base) describeInto(*t.base, out);
  for (const FieldInfo& f : t.fields) {
    out += "    " + f.name + ": " + (f.typeName.empty() ? "value" : f.typeName);
    for (const FieldAttribute& a : f.attributes) {
      out += " [" + a.name;
      // Two values print as [Range(min=0, max=1)]; with none the parentheses are left out.
      if (!a.values.empty()) {
        out += "(";
        for (size_t i = 0; i < a.values.size(); ++i)
          out += (i ? ", " : "") + a.values[i].first + "=" + a.values[i].second;
        out += ")";
      }
      out += "]";
    }
    out += "\n";
  }
}

void methodsInto(const TypeInfo& t, std::string& out) {
  if (t.base) methodsInto(*t.base, out);
  for (const MethodInfo& m : t.methods) out += "    " + m.name + "(" + argName(m.argKind) + ")\n";
}

}  // namespace

std::string describeType(const TypeInfo& type) {
  std::string out = type.name;
  if (type.base) out += " (base " + type.base->name + ")";
  out += "\n  fields:\n";
  describeInto(type, out);
  out += "  methods:\n";
  methodsInto(type, out);
  return out;
}

}  // namespace heft
