/*
 * Renders nested lists and dictionaries as bracketed text and logs the result. Format starts each
 * call with an empty stack of open containers, which the recursive helper uses to detect cycles.
 */
#include "game/toolkit/helpers/debug_extension.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Tolva {
namespace {

std::string format(const LogValue& v, const std::string& sep, std::vector<const void*>& open) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  const void* key = nullptr;
  if (const auto* l = std::get_if<std::shared_ptr<LogList>>(&v)) key = l->get();
  else key = std::get<std::shared_ptr<LogDict>>(v).get();
  // A null container prints as empty text and must return before the code below dereferences it.
  if (!key) return "";
  if (std::find(open.begin(), open.end(), key) != open.end()) return "[...]";  // a cycle
  // Holds only the containers on the current path. Since each is popped on leaving, a list that
  // appears twice side by side is printed twice, and only one nested within itself becomes
  // "[...]".
  open.push_back(key);
  std::string out;
  if (const auto* l = std::get_if<std::shared_ptr<LogList>>(&v)) {
    // Items "a" and "b" with separator ", " give "[a], [b]".
    for (size_t i = 0; i < (*l)->items.size(); ++i) out += (i ? sep : "") + "[" + format((*l)->items[i], sep, open) + "]";
  } else {
    const auto& d = std::get<std::shared_ptr<LogDict>>(v);
    for (size_t i = 0; i < d->entries.size(); ++i)
      out += (i ? sep : "") + "[Key: " + d->entries[i].first + ", Value:" + format(d->entries[i].second, sep, open) + "]";
  }
  open.pop_back();
  return out;
}

}  // namespace

std::string DebugExtension::Format(const LogValue& value, const std::string& separator) {
  std::vector<const void*> open;
  return format(value, separator, open);
}

void DebugExtension::DebugLog(const std::string& obj) { heft::log::info(obj); }
void DebugExtension::DebugLog(const std::shared_ptr<LogList>& list, const std::string& separator) {
  heft::log::info(Format(list, separator));
}
void DebugExtension::DebugLog(const std::shared_ptr<LogDict>& dic, const std::string& separator) {
  heft::log::info(Format(dic, separator));
}

}  // namespace Tolva
