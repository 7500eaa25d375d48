#pragma once
// DebugExtension: lists and dictionaries as log text — "[a], [b]" and "[Key: k, Value:v]", nested
// ones formatted the same way. Containers are shared, so one can hold itself: a container met
// again inside itself is written "[...]" instead of being walked forever.

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Tolva {

struct LogList;
struct LogDict;
/// A text, a list or a dictionary (null containers give an empty text).
using LogValue = std::variant<std::string, std::shared_ptr<LogList>, std::shared_ptr<LogDict>>;
struct LogList {
  std::vector<LogValue> items;
};
struct LogDict {
  std::vector<std::pair<std::string, LogValue>> entries;  // in insertion order
};

class DebugExtension {
 public:
  /// The text of a value as DebugLog writes it.
  static std::string Format(const LogValue& value, const std::string& separator = ", ");
  /// Logs one text; a list ("[x]" joined by separator); a dictionary.
  static void DebugLog(const std::string& obj);
  static void DebugLog(const std::shared_ptr<LogList>& list, const std::string& separator = ", ");
  static void DebugLog(const std::shared_ptr<LogDict>& dic, const std::string& separator = ", ");
};

}  // namespace Tolva
