#pragma once
// AnalysisJson: objects to and from JSON text with nlohmann-json (a type gives to_json/from_json).
// Files are written atomically: a reader never sees half a file.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Tolva::Common::JSON {

class AnalysisJson {
 public:
  /// Nothing when the file is missing, empty or not a T.
  template <class T>
  static std::optional<T> LoadJSONFromFile(const std::string& path) {
    std::string text;
    if (!readIfPresent(path, text) || text.empty()) return std::nullopt;
    return LoadJsonFromString<T>(text);
  }
  /// Nothing for an empty text or one that is not a T (logged).
  template <class T>
  static std::optional<T> LoadJsonFromString(const std::string& json) {
    if (json.empty()) return std::nullopt;
    try {
      return nlohmann::json::parse(json).get<T>();
    } catch (const std::exception& e) {
      warn(e.what());
      return std::nullopt;
    }
  }
  template <class T>
  static std::string JSONConvertToString(const T& obj) {
    return nlohmann::json(obj).dump();
  }
  /// Writes the JSON text in UTF-8, replacing the file atomically; false (logged) on failure.
  template <class T>
  static bool SaveJSON(const T& obj, const std::string& savePath) {
    return writeAtomically(savePath, JSONConvertToString(obj));
  }

 private:
  static bool readIfPresent(const std::string& path, std::string& text);
  static bool writeAtomically(const std::string& path, const std::string& text);
  static void warn(const std::string& text);
};

}  // namespace Tolva::Common::JSON
