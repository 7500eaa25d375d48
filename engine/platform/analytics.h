#pragma once
// Analytics: the analytics SDK's two calls. Each recorded event is one JSON line appended to
// <data dir>/analytics.jsonl: {"time": "2026-12-22T10:05:00", "event": "ad_open", "channel": "Google Play"}
// (time is the platform's local clock).

#include <filesystem>
#include <string>

#include "engine/core/module.h"

namespace heft {

class World;

class Analytics : public Module {
 public:
  explicit Analytics(World& world) : world_(world) {}
  /// The world's analytics, added on first use.
  static Analytics& of(World& world);
  /// The file the events go to.
  static constexpr const char* kFileName = "analytics.jsonl";

  /// Starts with the app key and the distribution channel; false if either is empty.
  bool start(const std::string& appKey, const std::string& channel);
  /// Appends one event line; false (and a log line) if analytics was not started or the file could
  /// not be written.
  bool recordEvent(const std::string& eventId);

  bool started() const { return started_; }
  const std::string& appKey() const { return appKey_; }
  const std::string& channel() const { return channel_; }
  /// <storage::dataDir()>/analytics.jsonl.
  static std::filesystem::path file();

 private:
  World& world_;
  bool started_ = false;
  std::string appKey_, channel_;
};

}  // namespace heft
