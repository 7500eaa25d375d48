#pragma once
// The platform's command-line options:
//   --ads=fill|none|random   whether the local ad network has videos (default fill)
//   --ad-seconds S           countdown of a local ad video (default 5)
//   --language NAME          device language name to report ("ChineseSimplified", "English", ...)
//   --data-dir DIR           persistent data directory (save file, analytics)
// Each also takes the form --flag=value or --flag value.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/local_ad_network.h"

namespace heft {

class World;

struct PlatformOptions {
  std::optional<AdFill> adFill;
  std::optional<float> adSeconds;
  std::optional<std::string> language;
  std::optional<std::filesystem::path> dataDir;
};

/// Takes the platform's flags out of `args` (the program name excluded); everything else is
/// appended to `rest` in order. False with `error` on a bad or missing value.
bool parsePlatformOptions(const std::vector<std::string>& args, PlatformOptions& out, std::vector<std::string>& rest,
                          std::string& error);

/// Applies the options: the data directory (call before anything reads or writes data), the
/// language override, and the local ad network's fill and countdown.
void applyPlatformOptions(World& world, const PlatformOptions& options);

/// The flags' help text, one line each.
const char* platformOptionsHelp();

}  // namespace heft
