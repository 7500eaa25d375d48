/*
 * Supplies the file reading, row splitting and key matching behind the loading templates, which
 * call ReadText, ReadRows and then GetData for each row after the header.
 */
#include "game/toolkit/helpers/analysis_csv.h"

#include "engine/core/log.h"
#include "engine/io/storage.h"
#include "engine/platform/csv.h"

namespace Tolva::Common::CSV {

bool AnalysisCSV::ReadRows(const std::string& text, std::vector<std::vector<std::string>>& rows, std::string& error) {
  // The engine's reader skips blank lines; objects stop at the first one, so cut the text there.
  std::string head;
  size_t start = 0;
  // A line break inside quotes does not end a line; a doubled quote flips this twice and so leaves
  // it unchanged.
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (!quoted && text[i] == '\n') {
      std::string_view line(text.data() + start, i - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // "a,b\n1,2\n\n3,4" is cut to "a,b\n1,2\n". An empty first line does not stop the scan.
      if (line.empty() && start > 0) break;
      start = i + 1;
    }
    head += text[i];
  }
  return heft::parseCsv(head, rows, error);
}

bool AnalysisCSV::ReadText(const std::string& path, std::string& text, std::string& error) {
  return heft::storage::readFile(path, text, error);
}

std::map<std::string, std::string> AnalysisCSV::GetData(const std::vector<std::string>& keys,
                                                        const std::vector<std::string>& elements, int* extra) {
  std::map<std::string, std::string> data;
  for (size_t i = 0; i < elements.size(); ++i) {
    // A repeated key keeps its last value, and keys without an element stay absent. `extra` is
    // only added to, so the caller sets it to zero first.
    if (i < keys.size()) data[keys[i]] = elements[i];
    else if (extra) ++*extra;
  }
  return data;
}

void AnalysisCSV::warn(const std::string& text) { heft::log::warning("AnalysisCSV: " + text); }

}  // namespace Tolva::Common::CSV
