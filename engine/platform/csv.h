#pragma once
// A CSV reader (RFC 4180): fields separated by commas, records by LF or CRLF; a field in double
// quotes may hold commas, line breaks and doubled quotes (""). A UTF-8 byte-order mark is skipped,
// blank lines are skipped. A quote inside an unquoted field, text after a closing quote and an
// unclosed quote are errors, reported with their line.

#include <string>
#include <string_view>
#include <vector>

namespace heft {

using CsvRow = std::vector<std::string>;

/// Parses `text` into rows; false with `error` ("line 4: ...") on malformed input.
bool parseCsv(std::string_view text, std::vector<CsvRow>& rows, std::string& error);

}  // namespace heft
