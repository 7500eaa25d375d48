/*
 * Reads the text in one forward pass, with a single cursor and a line counter kept for messages.
 * The outer loop takes at most one record per turn and the inner loop one field, while the lambdas
 * share the cursor to step over line ends and to report errors. A failure drops the rows read so
 * far, so the caller gets the whole table or none of it.
 */
#include "engine/platform/csv.h"

namespace heft {

bool parseCsv(std::string_view text, std::vector<CsvRow>& rows, std::string& error) {
  rows.clear();
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t i = 0;
  int line = 1;
  const size_t n = text.size();
  auto fail = [&](int at, const std::string& what) {
    error = "line " + std::to_string(at) + ": " + what;
    rows.clear();
    return false;
  };
  auto atRecordEnd = [&](size_t k) { return k >= n || text[k] == '\n' || text[k] == '\r'; };
  auto skipNewline = [&] {
    if (i < n && text[i] == '\r') ++i;
    if (i < n && text[i] == '\n') ++i;
    ++line;
  };

  while (i < n) {
    if (atRecordEnd(i)) {  // blank line
      skipNewline();
      continue;
    }
    CsvRow row;
    const int rowLine = line;
    for (;;) {
      std::string field;
      if (i < n && text[i] == '"') {
        const int openLine = line;
        ++i;
        for (;;) {
          if (i >= n) return fail(openLine, "a quoted field is never closed");
          const char c = text[i];
          if (c == '"') {
            // Two quotes in a row stand for one in the value, so "a""b" reads as a"b; a quote
            // followed by anything else ends the field.
            if (i + 1 < n && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (c == '\n') ++line;
          field += c;
          ++i;
        }
        if (i < n && text[i] != ',' && !atRecordEnd(i))
          return fail(line, "unexpected text after a closing quote in record of line " + std::to_string(rowLine));
      } else {
        while (i < n && text[i] != ',' && !atRecordEnd(i)) {
          if (text[i] == '"') return fail(line, "a quote inside an unquoted field (quote the whole field and double it)");
          field += text[i++];
        }
      }
      row.push_back(std::move(field));
      // A comma promises another field even at the end of the record: the line "a," gives two
      // fields, the second empty.
      if (i < n && text[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    rows.push_back(std::move(row));
    if (i < n) skipNewline();
  }
  return true;
}

}  // namespace heft
