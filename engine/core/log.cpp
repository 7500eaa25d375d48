/*
 * Writes each log line to stderr if its level passes the console threshold, and copies it to every
 * registered sink regardless. All of this shares one LogState guarded by its mutex. A LogCapture
 * registers its own vector as a sink when constructed and takes it out by id when destroyed.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace heft {
namespace {

struct Sink {
  int id;
  // Not owned: it points at the lines_ member of a LogCapture, which cannot be copied and so keeps
  // its address until its destructor removes the sink.
  std::vector<LogLine>* lines;
};

struct LogState {
  std::mutex mutex;
  std::vector<Sink> sinks;
  int nextId = 1;
  LogLevel consoleLevel = LogLevel::Info;
  bool consoleOn = true;

  LogState() {
    // An unset or unrecognised value leaves the default Info. With "off" only the switch changes,
    // so setConsoleEnabled(true) later prints from Info upward.
    if (const char* env = std::getenv("HEFT_LOG")) {
      if (!std::strcmp(env, "debug")) consoleLevel = LogLevel::Debug;
      else if (!std::strcmp(env, "warning")) consoleLevel = LogLevel::Warning;
      else if (!std::strcmp(env, "error")) consoleLevel = LogLevel::Error;
      else if (!std::strcmp(env, "off")) consoleOn = false;
    }
  }
};

LogState& state() {
  // Built on the first call, so logging also works from the initialisers of other static objects.
  static LogState s;
  return s;
}

const char* levelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

namespace log {
void write(LogLevel level, std::string_view text) {
  LogState& s = state();
  // The mutex is not recursive, so nothing called while it is held may log.
  std::lock_guard lock(s.mutex);
  // The text need not end in a null character, so its length is passed as the print precision.
  if (s.consoleOn && level >= s.consoleLevel)
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(text.size()), text.data());
  for (Sink& sink : s.sinks) sink.lines->push_back({level, std::string(text)});
}
void setConsoleLevel(LogLevel level) {
  std::lock_guard lock(state().mutex);
  state().consoleLevel = level;
}
void setConsoleEnabled(bool on) {
  std::lock_guard lock(state().mutex);
  state().consoleOn = on;
}
}  // namespace log

LogCapture::LogCapture() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  sinkId_ = s.nextId++;
  s.sinks.push_back({sinkId_, &lines_});
}

LogCapture::~LogCapture() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  // Once this has run under the lock, no write can reach lines_, which is destroyed right after
  // the destructor body.
  std::erase_if(s.sinks, [&](const Sink& k) { return k.id == sinkId_; });
}

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

bool LogCapture::contains(LogLevel level, std::string_view text) const {
  for (const LogLine& l : lines_)
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::count(std::string_view text) const {
  int n = 0;
  for (const LogLine& l : lines_)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace heft
