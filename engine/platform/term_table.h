#pragma once
// TermTable: localized strings by key, from a CSV file whose header names the languages:
//   Key,English,Chinese
//   quit_toast,Click again to Exit,再按一次返回键退出程序
// A term that is empty in a language falls back to English. Sprite terms hold sprite names.

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace heft {

class TermTable {
 public:
  /// Reads the table from CSV text; false with `error` (naming the line) if it is malformed.
  bool loadText(std::string_view csv, std::string& error);
  /// Reads the table from a file.
  bool loadFile(const std::filesystem::path& file, std::string& error);

  /// Language names of the header, in column order ("English", "Chinese").
  const std::vector<std::string>& languages() const { return languages_; }
  /// Column of a language, or -1.
  int languageIndex(std::string_view language) const;
  /// The term in a language, falling back to English when empty or missing; nullptr if the key
  /// is not in the table.
  const std::string* find(std::string_view key, std::string_view language) const;
  /// Number of terms.
  size_t size() const { return terms_.size(); }

 private:
  std::vector<std::string> languages_;
  std::unordered_map<std::string, std::vector<std::string>> terms_;
};

}  // namespace heft
