#pragma once
// The engine log: levelled lines to stderr, and to any number of extra sinks (tests capture them).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace heft {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

/// One line as it was logged.
struct LogLine {
  LogLevel level;
  std::string text;
};

namespace log {
/// Writes one line at a level; lines below the console threshold skip stderr but still reach sinks.
void write(LogLevel level, std::string_view text);
inline void debug(std::string_view t) { write(LogLevel::Debug, t); }
inline void info(std::string_view t) { write(LogLevel::Info, t); }
inline void warning(std::string_view t) { write(LogLevel::Warning, t); }
inline void error(std::string_view t) { write(LogLevel::Error, t); }
/// Lowest level printed to stderr (default Info; HEFT_LOG=debug|info|warning|error|off sets it).
void setConsoleLevel(LogLevel level);
/// Turns console output off or on (sinks keep receiving).
void setConsoleEnabled(bool on);
}  // namespace log

/// Collects every line logged while it lives (tests use it to assert on messages).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// Lines captured so far, oldest first.
  const std::vector<LogLine>& lines() const { return lines_; }
  /// True if some captured line contains the text (at any level, or at the given level).
  bool contains(std::string_view text) const;
  bool contains(LogLevel level, std::string_view text) const;
  /// Number of captured lines that contain the text.
  int count(std::string_view text) const;
  /// Forgets what was captured.
  void clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int sinkId_;
};

}  // namespace heft
