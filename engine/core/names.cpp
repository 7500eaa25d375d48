/*
 * Scans the name table in order, so of two entries that differ only in case the lower index wins.
 */
#include "engine/core/names.h"

#include <cctype>

namespace heft {

int findNameIgnoringCase(const char* const* names, int count, std::string_view name) {
  for (int i = 0; i < count; ++i) {
    std::string_view n = names[i];
    if (n.size() != name.size()) continue;
    bool same = true;
    // tolower is undefined for negative char values, hence the casts.
    for (size_t k = 0; k < n.size() && same; ++k)
      same = std::tolower(static_cast<unsigned char>(n[k])) == std::tolower(static_cast<unsigned char>(name[k]));
    if (same) return i;
  }
  return -1;
}

}  // namespace heft
