#include "engine/assets/json_file.h"

#include <vector>

namespace heft {
namespace {

using nlohmann::json;

/// Where the parser is: the stack of open containers, the key being read in each object, the
/// names of the scene objects met so far. Kept up to date by the parser callback.
class Locator {
 public:
  bool event(int depth, json::parse_event_t ev, json& parsed) {
    switch (ev) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        if (depth >= kMaxJsonDepth) throw TooDeep{};
        frames_.push_back({ev == json::parse_event_t::object_start, isObjectNode(), {}, {}});
        break;
      case json::parse_event_t::key:
        if (!frames_.empty()) frames_.back().key = parsed.is_string() ? parsed.get<std::string>() : std::string();
        break;
      case json::parse_event_t::value:
        if (!frames_.empty()) {
          Frame& f = frames_.back();
          if (f.isObject && f.key == "name" && parsed.is_string()) f.name = parsed.get<std::string>();
        }
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        if (!frames_.empty()) frames_.pop_back();
        break;
    }
    return true;
  }

  /// "object 'a/b': field 'speed': " for the place the parser stopped at ("" at the top).
  std::string where() const {
    std::string path;
    bool inObject = false;
    for (const Frame& f : frames_)
      if (f.objectNode) {
        path += (path.empty() ? "" : "/") + f.name;
        inObject = true;
      }
    std::string field;
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
      if (it->isObject) {
        field = it->key;
        break;
      }
    std::string out;
    if (inObject) out += "object '" + path + "': ";
    if (!field.empty()) out += "field '" + field + "': ";
    return out;
  }

  struct TooDeep {};

 private:
  struct Frame {
    bool isObject;
    bool objectNode;   // an object of the scene tree (root, child, template root)
    std::string key;   // key being read (objects)
    std::string name;  // its "name" once read (object nodes)
  };

  // An object opening now is a node of the tree when it is an element of "objects", "children" or
  // "addChildren", or the value of "object".
  bool isObjectNode() const {
    if (frames_.empty()) return false;
    const Frame& parent = frames_.back();
    if (parent.isObject) return parent.key == "object";
    if (frames_.size() < 2) return false;
    const std::string& k = frames_[frames_.size() - 2].key;
    return k == "objects" || k == "children" || k == "addChildren";
  }

  std::vector<Frame> frames_;
};

}  // namespace

bool parseJsonFile(std::string_view text, std::string_view fileLabel, json& out, std::string& error) {
  Locator where;
  try {
    out = json::parse(text, [&where](int depth, json::parse_event_t ev, json& parsed) { return where.event(depth, ev, parsed); });
    return true;
  } catch (const Locator::TooDeep&) {
    error = std::string(fileLabel) + ": " + where.where() + "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
  } catch (const json::out_of_range& e) {
    // The parser's own text ("[json.exception.out_of_range.406] number overflow parsing '1e400'").
    std::string what = e.what();
    if (size_t p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    error = std::string(fileLabel) + ": " + where.where() + what + " (the number does not fit any field)";
  } catch (const json::exception& e) {
    error = std::string(fileLabel) + ": " + where.where() + "malformed JSON: " + e.what();
  }
  out = json();
  return false;
}

}  // namespace heft
