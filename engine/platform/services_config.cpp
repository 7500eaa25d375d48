/*
 * Reads service identifiers from a JSON file and accepts them only when all have the expected
 * shape. The checking loader fills a local object and hands it over after the last test, so a
 * failure leaves the caller's object as it was. The loader without arguments wraps it, turning a
 * failure into a log line and a default-constructed result.
 */
#include "engine/platform/services_config.h"

#include <cctype>
#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_paths.h"
#include "engine/core/log.h"
#include "engine/io/storage.h"

namespace heft {
namespace {

// The loop variable is unsigned because the cctype functions are undefined for negative
// characters. The limit of 127 also keeps out bytes that some locales count as letters.
bool allOf(const std::string& s, size_t length, int (*ok)(int)) {
  if (s.size() != length) return false;
  for (unsigned char c : s)
    if (c > 127 || !ok(c)) return false;
  return true;
}

}  // namespace

std::string ServicesConfig::placement(std::string_view name) const {
  auto it = placements.find(name);
  return it == placements.end() ? std::string() : it->second;
}

bool loadServicesConfig(const std::filesystem::path& file, ServicesConfig& out, std::string& error) {
  std::string text;
  if (!storage::readFile(file, text, error)) return false;
  auto fail = [&](const std::string& what) {
    error = file.string() + ": " + what;
    return false;
  };
  // The last argument turns exceptions off; malformed text gives a discarded value instead.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  auto str = [&](const char* section, const char* key, std::string& into) {
    // The order matters: indexing a const JSON object with an absent key is undefined, so
    // contains() must come before each lookup.
    if (!doc.contains(section) || !doc[section].is_object() || !doc[section].contains(key) ||
        !doc[section][key].is_string())
      return fail(std::string(section) + "." + key + " is missing or not a string");
    into = doc[section][key].get<std::string>();
    return true;
  };
  ServicesConfig c;
  if (!doc.contains("ads") || !doc["ads"].is_object() || !doc["ads"].contains("placements") ||
      !doc["ads"]["placements"].is_object())
    return fail("ads.placements is missing");
  for (const auto& [name, id] : doc["ads"]["placements"].items()) {
    if (!id.is_string() || !allOf(id.get<std::string>(), 14, std::isalnum))
      return fail("ads.placements." + name + " must be 14 letters and digits");
    c.placements.emplace(name, id.get<std::string>());
  }
  if (!str("videoAds", "appId", c.videoAdAppId)) return false;
  if (!allOf(c.videoAdAppId, 20, std::isalnum)) return fail("videoAds.appId must be 20 letters and digits");
  if (!str("analytics", "appKey", c.analyticsAppKey)) return false;
  if (!allOf(c.analyticsAppKey, 24, std::isxdigit)) return fail("analytics.appKey must be 24 hexadecimal digits");
  if (!str("analytics", "channel", c.channel)) return false;
  if (c.channel.empty()) return fail("analytics.channel is empty");
  out = std::move(c);
  return true;
}

ServicesConfig loadServicesConfig() {
  ServicesConfig c;
  std::string error;
  if (!loadServicesConfig(assets::path("config/services.json"), c, error)) {
    // Several parts of the game read the configuration; each problem is said once.
    static std::mutex mutex;
    static std::set<std::string> said;
    std::lock_guard lock(mutex);
    // The message itself is the key, so a later failure with different text still gets its own
    // line. The lock covers callers on several threads.
    if (said.insert(error).second) log::error("services: " + error);
  }
  return c;
}

}  // namespace heft
