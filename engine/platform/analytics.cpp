/*
 * Appends each recorded event to a local file as one line of JSON. A successful start has to come
 * first, since it supplies the channel written on each line and events before it are dropped. The
 * file is opened and closed for each event, so no descriptor is held between calls.
 */
#include "engine/platform/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/storage.h"
#include "engine/platform/platform.h"

namespace heft {

Analytics& Analytics::of(World& world) {
  if (auto* a = world.module<Analytics>()) return *a;
  return world.addModule<Analytics>(world);
}

std::filesystem::path Analytics::file() { return storage::dataDir() / kFileName; }

bool Analytics::start(const std::string& appKey, const std::string& channel) {
  if (appKey.empty() || channel.empty()) {
    log::error("analytics: start needs an app key and a channel");
    return false;
  }
  appKey_ = appKey;
  channel_ = channel;
  started_ = true;
  log::debug("analytics: started for channel " + channel);
  return true;
}

bool Analytics::recordEvent(const std::string& eventId) {
  if (!started_) {
    log::warning("analytics: event '" + eventId + "' recorded before start; dropped");
    return false;
  }
  const nlohmann::json line = {
      {"time", Platform::of(world_).clock().now().iso()}, {"event", eventId}, {"channel", channel_}};
  // Indent -1 keeps the JSON on one line. The replace handler substitutes invalid UTF-8, where the
  // default one would throw.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  const std::filesystem::path path = file();
  // One write of a whole line with O_APPEND: lines never interleave or tear.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    log::error("analytics: cannot open " + path.string() + ": " + std::strerror(errno));
    return false;
  }
  ssize_t n;
  // EINTR means that nothing was written yet, so repeating the call cannot duplicate the line.
  do n = ::write(fd, text.data(), text.size());
  while (n < 0 && errno == EINTR);
  const bool ok = n == ssize_t(text.size());
  if (!ok) log::error("analytics: cannot append to " + path.string() + ": " + (n < 0 ? std::strerror(errno) : "short write"));
  ::close(fd);
  return ok;
}

}  // namespace heft
