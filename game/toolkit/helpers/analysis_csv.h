#pragma once
// AnalysisCSV: objects from CSV files through the engine's CSV reader (quoted fields, CRLF, a
// byte-order mark). Line 1 holds the keys; each following line one object, up to the first empty
// line. A type describes its fields with a CsvSchema; values are parsed culture-independently.
// Values beyond the header's names are ignored (a warning names the line).

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/toolkit/helpers/enum_helper.h"
#include "game/toolkit/helpers/parse.h"

namespace Tolva::Common::CSV {

/// How the fields of T are set from texts by name.
template <class T>
class CsvSchema {
 public:
  /// A field parsed with TryParse (numbers, bools, strings, vectors).
  template <class F>
  CsvSchema& field(std::string name, F T::*member) {
    setters_[std::move(name)] = [member](T& t, const std::string& v) { return Helpers::TryParse(v, t.*member); };
    return *this;
  }
  /// An enumeration field, parsed by name.
  template <class E>
  CsvSchema& enumField(std::string name, E T::*member) {
    setters_[std::move(name)] = [member](T& t, const std::string& v) {
      auto e = Helpers::EnumHelper<E>::ConvertToEnumByString(v);
      if (e) t.*member = *e;
      return bool(e);
    };
    return *this;
  }
  /// Sets a field; false when the name is unknown or the text does not parse.
  bool set(T& t, const std::string& key, const std::string& value) const {
    auto it = setters_.find(key);
    return it != setters_.end() && it->second(t, value);
  }

 private:
  std::map<std::string, std::function<bool(T&, const std::string&)>> setters_;
};

class AnalysisCSV {
 public:
  static constexpr char Separator = ',';
  /// Rows of a CSV text (false with `error` on malformed input).
  static bool ReadRows(const std::string& text, std::vector<std::vector<std::string>>& rows, std::string& error);
  /// Reads a file's text (false with `error`).
  static bool ReadText(const std::string& path, std::string& text, std::string& error);
  /// elements[i] under keys[i]; extra elements are dropped (and counted in `extra`).
  static std::map<std::string, std::string> GetData(const std::vector<std::string>& keys,
                                                    const std::vector<std::string>& elements, int* extra = nullptr);

  /// One T from line 2 (nothing when the file is missing, malformed or has no second line).
  template <class T>
  static std::optional<T> LoadCSV(const std::string& path, const CsvSchema<T>& schema) {
    auto all = LoadCSVToArray<T>(path, schema);
    if (all.empty()) return std::nullopt;
    return all.front();
  }
  /// One T per line after the first.
  template <class T>
  static std::vector<T> LoadCSVToArray(const std::string& path, const CsvSchema<T>& schema) {
    std::string text, error;
    std::vector<std::vector<std::string>> rows;
    if (!ReadText(path, text, error) || !ReadRows(text, rows, error)) {
      warn(path + ": " + error);
      return {};
    }
    std::vector<T> out;
    for (size_t i = 1; i < rows.size(); ++i) {
      int extra = 0;
      T t{};
      for (const auto& [k, v] : GetData(rows[0], rows[i], &extra))
        if (!schema.set(t, k, v)) warn(path + ": line " + std::to_string(i + 1) + ": '" + v + "' does not fit " + k);
      if (extra > 0) warn(path + ": line " + std::to_string(i + 1) + " has " + std::to_string(extra) + " values beyond the header");
      out.push_back(std::move(t));
    }
    return out;
  }

 private:
  static void warn(const std::string& text);
};

}  // namespace Tolva::Common::CSV
