#pragma once
// Reading the JSON of a scene, template or settings file: every failure (malformed text, a number
// too large for any field such as 1e400, nesting past kMaxJsonDepth) becomes one message naming
// the file and, where it can be told, the object path and the field being read. Never throws.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace heft {

/// Containers nested deeper than this are refused before they are built (a real scene is < 40).
inline constexpr int kMaxJsonDepth = 400;

/// Parses `text`; false with `error` ("scenes/x.json: object 'a/b': field 'speed': ...").
bool parseJsonFile(std::string_view text, std::string_view fileLabel, nlohmann::json& out, std::string& error);

}  // namespace heft
