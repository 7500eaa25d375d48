/*
 * Parses CSV text into a map from key to translations, stored in the header's language order.
 * Loading works on local containers and replaces the members only after the whole text has passed,
 * so a failed load keeps the previous table. Lookups combine a language's column index with the
 * row stored for the key.
 */
#include "engine/platform/term_table.h"

#include "engine/core/log.h"
#include "engine/io/storage.h"
#include "engine/platform/csv.h"

namespace heft {

bool TermTable::loadText(std::string_view csv, std::string& error) {
  std::vector<CsvRow> rows;
  if (!parseCsv(csv, rows, error)) return false;
  if (rows.empty() || rows[0].size() < 2) {
    error = "the header must name a key column and at least one language";
    return false;
  }
  std::vector<std::string> languages(rows[0].begin() + 1, rows[0].end());
  std::unordered_map<std::string, std::vector<std::string>> terms;
  size_t duplicates = 0;
  std::string firstDuplicate;
  for (size_t r = 1; r < rows.size(); ++r) {
    CsvRow& row = rows[r];
    if (row.size() > languages.size() + 1) {
      error = "term '" + row[0] + "' has " + std::to_string(row.size() - 1) + " translations for " +
              std::to_string(languages.size()) + " languages";
      return false;
    }
    if (row[0].empty()) {
      // The header counts as record 1, so the first term is record 2.
      error = "a term without a key (record " + std::to_string(r + 1) + ")";
      return false;
    }
    std::string key = row[0];
    row.erase(row.begin());
    // Short rows are padded with empty strings: under "Key,English,Chinese", the row "quit,Exit"
    // is stored as "Exit" and "". find() indexes rows without a bounds check and relies on this.
    row.resize(languages.size());
    // emplace leaves an existing entry alone, which is why the first translation wins.
    if (!terms.emplace(key, std::move(row)).second && duplicates++ == 0) firstDuplicate = key;
  }
  // One line however many there are (a damaged table can repeat a key millions of times).
  if (duplicates == 1) log::warning("localization: term '" + firstDuplicate + "' appears twice; the first is used");
  else if (duplicates > 1)
    log::warning("localization: " + std::to_string(duplicates) + " terms repeat an earlier key (the first is '" +
                 firstDuplicate + "'); the first of each is used");
  languages_ = std::move(languages);
  terms_ = std::move(terms);
  return true;
}

bool TermTable::loadFile(const std::filesystem::path& file, std::string& error) {
  std::string text;
  if (!storage::readFile(file, text, error)) return false;
  if (!loadText(text, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return true;
}

int TermTable::languageIndex(std::string_view language) const {
  for (size_t i = 0; i < languages_.size(); ++i)
    if (languages_[i] == language) return int(i);
  return -1;
}

const std::string* TermTable::find(std::string_view key, std::string_view language) const {
  auto it = terms_.find(std::string(key));
  if (it == terms_.end()) return nullptr;
  // A filled cell in the requested language comes first, then a filled English one. If both fail,
  // a known language yields its empty cell and an unknown one yields nullptr. The pointer refers
  // into the table, so the next successful load invalidates it.
  const int col = languageIndex(language);
  if (col >= 0 && !it->second[size_t(col)].empty()) return &it->second[size_t(col)];
  const int english = languageIndex("English");
  if (english >= 0 && !it->second[size_t(english)].empty()) return &it->second[size_t(english)];
  return col >= 0 ? &it->second[size_t(col)] : nullptr;
}

}  // namespace heft
