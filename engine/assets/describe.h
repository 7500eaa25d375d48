#pragma once
// A registered component type as text: its fields (with their value types and tool-only
// attributes) and its methods callable by name. `heft --describe TYPE` prints it.

#include <string>

#include "engine/core/type_info.h"

namespace heft {

/// "TYPE (base BASE)\n  fields:\n    name: type [Attr(k=v, ...)]\n  methods:\n    name(arg)\n".
std::string describeType(const TypeInfo& type);

}  // namespace heft
