#pragma once
// ServicesConfig: the identifiers of the ad and analytics services, from
// assets/config/services.json:
//   {"ads": {"placements": {"name": "14 letters/digits", ...}},
//    "videoAds": {"appId": "20 letters/digits"},
//    "analytics": {"appKey": "24 hex digits", "channel": "Google Play"}}

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace heft {

struct ServicesConfig {
  /// Ad placement ids by the name the game uses for them.
  std::map<std::string, std::string, std::less<>> placements;
  std::string videoAdAppId;
  std::string analyticsAppKey;
  std::string channel;

  /// The placement id of a name ("" if there is none).
  std::string placement(std::string_view name) const;
};

/// Reads and checks the file: every id in its format. False with `error` naming the file and key.
bool loadServicesConfig(const std::filesystem::path& file, ServicesConfig& out, std::string& error);
/// Reads assets/config/services.json; on error logs it and returns what could not fail (empty).
ServicesConfig loadServicesConfig();

}  // namespace heft
