#pragma once
// Looking names up in small fixed tables (enum names written in data files), ignoring case.

#include <string_view>

namespace heft {

/// Position of `name` among the first `count` entries of `names`, compared without regard to
/// ASCII case; -1 if it is not there.
int findNameIgnoringCase(const char* const* names, int count, std::string_view name);

}  // namespace heft
