/*
 * Turns command-line flags into optional settings, then pushes the ones that were given into
 * storage, the platform module and the local ad network. Parsing only fills its output arguments,
 * so no world is needed until the settings are applied. An option left unset keeps whatever the
 * service already had.
 */
#include "engine/platform/platform_options.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/world.h"
#include "engine/io/storage.h"
#include "engine/platform/ads.h"
#include "engine/platform/platform.h"

namespace heft {

// On failure, out and rest keep what earlier arguments put there. A repeated flag overwrites its
// earlier value, so the last one wins.
bool parsePlatformOptions(const std::vector<std::string>& args, PlatformOptions& out, std::vector<std::string>& rest,
                          std::string& error) {
  static const char* const kFlags[] = {"--ads", "--ad-seconds", "--language", "--data-dir"};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string flag, value;
    for (const char* f : kFlags) {
      const std::string name = f;
      if (a == name) {
        // In the two-argument form a next argument starting with two dashes counts as a flag, so
        // "--language --ads=none" fails here. A value that really starts that way must use the "="
        // form.
        if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
          error = name + " needs a value";
          return false;
        }
        flag = name;
        value = args[++i];
      } else if (a.rfind(name + "=", 0) == 0) {
        flag = name;
        value = a.substr(name.size() + 1);
      }
      if (!flag.empty()) break;
    }
    if (flag.empty()) {
      rest.push_back(a);
      continue;
    }
    if (flag == "--ads") {
      AdFill fill;
      if (!parseAdFill(value, fill)) {
        error = "--ads must be fill, none or random (not '" + value + "')";
        return false;
      }
      out.adFill = fill;
    } else if (flag == "--ad-seconds") {
      char* end = nullptr;
      const float s = std::strtof(value.c_str(), &end);
      // strtof stops at the first character it can't use, so "5s" leaves end at 's' and is
      // refused. The isfinite test is needed for NaN, which passes both range comparisons.
      if (value.empty() || *end != '\0' || !std::isfinite(s) || s < 0 || s > 3600) {
        error = "--ad-seconds must be a number of seconds from 0 to 3600 (not '" + value + "')";
        return false;
      }
      out.adSeconds = s;
    } else if (flag == "--language") {
      if (value.empty()) {
        error = "--language needs a language name";
        return false;
      }
      out.language = value;
    } else {
      // Only --data-dir is left here; a flag added to kFlags needs its own branch above.
      if (value.empty()) {
        error = "--data-dir needs a directory";
        return false;
      }
      out.dataDir = std::filesystem::path(value);
    }
  }
  return true;
}

void applyPlatformOptions(World& world, const PlatformOptions& options) {
  if (options.dataDir) storage::setDataDir(*options.dataDir);
  if (options.language) Platform::of(world).setLanguageOverride(*options.language);
  if (LocalAdNetwork* net = Ads::of(world).localNetwork()) {
    if (options.adFill) net->setFill(*options.adFill);
    if (options.adSeconds) net->setVideoSeconds(*options.adSeconds);
  }
}

const char* platformOptionsHelp() {
  return "  --ads=fill|none|random   whether test ads are available (default fill)\n"
         "  --ad-seconds S           countdown of a test ad video in seconds (default 5)\n"
         "  --language NAME          device language to report (English, ChineseSimplified, ...)\n"
         "  --data-dir DIR           persistent data directory (save file, analytics)\n";
}

}  // namespace heft
