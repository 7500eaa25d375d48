/*
 * Turns command-line words into an Options value and answers `--describe`. Parsing is one pass
 * from left to right: each word is split at '=', matched against the known flags, and its value is
 * fetched, checked and stored. The first bad word ends the pass with an error text and no Options,
 * so a caller sees a complete result or none. Describing a component needs no parser state; it
 * fills the type registry and looks the name up there.
 */
#include "app/options.h"

#include <cstdio>

#include "app/register_types.h"
#include "engine/assets/describe.h"
#include "engine/core/type_info.h"

#include <charconv>
#include <cmath>

namespace heft::app {
namespace {

bool toLong(const std::string& s, long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text has to be the number: "12a" stops at 'a' and is refused, and so are "" and a
  // value too large for long.
  return ec == std::errc() && p == s.data() + s.size();
}

bool toFloat(const std::string& s, float& out) {
  try {
    // `used` receives how many characters stof read, so "5s" (1 of 2) fails below. Text with no
    // number, or one out of range, throws instead and ends in the catch.
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size() && std::isfinite(out);  // "nan" and "inf" are no number of seconds
  } catch (...) {
    return false;
  }
}

}  // namespace

// Kept by hand beside parseOptions: a new flag needs a line here too, and the defaults quoted
// repeat the initial values in Options.
std::string usage() {
  return "Usage: heft [options]\n"
         "  --headless            run without a window or sound device (fixed 1/60 s frames)\n"
         "  --frames N            quit after N frames\n"
         "  --data-dir DIR        keep the save file and other data in DIR\n"
         "  --assets DIR          read the game's data files from DIR\n"
         "  --screenshot FILE     render, write the last frame to FILE as PNG, and exit\n"
         "                        (after --frames N frames, default 60)\n"
         "  --size WxH            window or screenshot size (default 1280x720)\n"
         "  --stats               show the frame-time overlay\n"
         "  --script FILE         run the actions in FILE (one 'at SECONDS ACTION' per line)\n"
         "  --language NAME       pretend the device language is NAME (English, ChineseSimplified, ...)\n"
         "  --ads=fill|none|random  fill of the local test ad network (default fill)\n"
         "  --ad-seconds S        length of a test video (default 5)\n"
         "  --describe TYPE       print a component type's fields (with their editor notes) and methods\n"
         "  --scene NAME          open scenes/NAME.json in place of the game scene (sandbox/hazards, ...)\n"
         "  --record FILE         write what the player does, frame by frame, to the replay FILE\n"
         "  --replay FILE         play the replay FILE back (saves in a temporary directory unless\n"
         "                        --data-dir is given) and print how the run ended\n"
         "  --fullscreen          start in fullscreen (F11 or Alt+Enter toggles)\n"
         "  --shadows low|medium|high  shadow quality (default medium)\n"
         "  --bench-render        draw a heavy scene and print frame-time percentiles\n"
         "  --bench-level N       play a fixed script on level N and print frame-time percentiles\n"
         "  --help, --version\n";
}

// Starts from the defaults in Options and overwrites them flag by flag, so a repeated flag keeps
// its last value: `--frames 5 --frames 9` gives 9.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    std::string value;
    bool inlineValue = false;
    // Only words starting with "--" are split, and only at the first '=', so `--data-dir=a=b`
    // yields the value "a=b".
    if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      inlineValue = true;
    }
    auto need = [&](const char* what) -> bool {
      // An inline value counts as given even when empty (`--script=`); branches that can't use an
      // empty one test for it themselves.
      if (inlineValue) return true;
      if (i + 1 >= args.size()) {
        error = a + " needs " + what;
        return false;
      }
      // Advances the loop's own index, so the value is not read again as an option. Call this at
      // most once per flag, or it takes a second word.
      value = args[++i];
      return true;
    };
    const bool isSwitch = a == "--headless" || a == "--help" || a == "-h" || a == "--version" || a == "--stats" ||
                          a == "--bench-render";
    if (isSwitch && inlineValue) {
      error = a + " takes no value (drop '=" + value + "')";
      return std::nullopt;
    }
    // A flag naming a file or directory needs a name: an empty one would mean the default place.
    auto needName = [&](const char* what) -> bool {
      if (!need(what)) return false;
      if (value.empty()) {
        error = a + " needs " + what + ", not an empty name";
        return false;
      }
      return true;
    };
    if (a == "--headless") o.headless = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--stats") o.stats = true;
    else if (a == "--bench-render") o.benchRender = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--bench-level") {
      long level = -1;
      if (!need("a level number")) return std::nullopt;
      // The range check comes before the narrowing to int, and refusing negatives keeps -1 free to
      // mean that no benchmark was asked for.
      if (!toLong(value, level) || level < 0 || level > 11) {
        error = "--bench-level needs a level number from 0 to 11, not '" + value + "'";
        return std::nullopt;
      }
      o.benchLevel = int(level);
    }
    else if (a == "--frames") {
      if (!need("a number")) return std::nullopt;
      // Parses straight into `o`, which is harmless on failure because `o` is then dropped. 0 is
      // accepted; -1, the run-until-quit default, can't be typed.
      if (!toLong(value, o.frames) || o.frames < 0) {
        error = "--frames needs a whole number of frames, not '" + value + "'";
        return std::nullopt;
      }
    } else if (a == "--data-dir") {
      if (!needName("a directory")) return std::nullopt;
      o.dataDir = value;
    } else if (a == "--assets") {
      if (!needName("a directory")) return std::nullopt;
      o.assetDir = value;
    } else if (a == "--screenshot") {
      if (!needName("a file name")) return std::nullopt;
      o.screenshot = value;
    } else if (a == "--record" || a == "--replay") {
      if (!need("a file")) return std::nullopt;
      if (value.empty()) {
        error = a + " needs a file";
        return std::nullopt;
      }
      (a == "--record" ? o.record : o.replay) = value;
    } else if (a == "--script") {
      if (!needName("a file name")) return std::nullopt;
      o.script = value;
    } else if (a == "--describe") {
      if (!need("a component type")) return std::nullopt;
      o.describe = value;
    } else if (a == "--scene") {
      if (!need("a scene name")) return std::nullopt;
      // Refuses ".." anywhere in the name, since that could climb out of scenes/; single slashes
      // stay allowed for subfolders.
      if (value.empty() || value.find("..") != std::string::npos) {
        error = "--scene needs a scene name under scenes/ (sandbox/hazards), not '" + value + "'";
        return std::nullopt;
      }
      o.scene = value;
    } else if (a == "--language") {
      if (!needName("a language name")) return std::nullopt;
      o.language = value;
    } else if (a == "--size") {
      if (!need("WxH")) return std::nullopt;
      size_t x = value.find('x');
      long w = 0, h = 0;
      // The missing 'x' must be tested first, as the substr calls rely on a real position.
      // "800x600x2" fails because its second part, "600x2", is not a whole number.
      if (x == std::string::npos || !toLong(value.substr(0, x), w) || !toLong(value.substr(x + 1), h) || w < 16 ||
          h < 16 || w > 16384 || h > 16384) {
        error = "--size needs WIDTHxHEIGHT (16 to 16384 each), not '" + value + "'";
        return std::nullopt;
      }
      o.width = int(w);
      // Lets an explicit `--size 1280x720` be told apart from the same default.
      o.sizeGiven = true;
      o.height = int(h);
    } else if (a == "--shadows") {
      if (!need("low, medium or high")) return std::nullopt;
      if (value != "low" && value != "medium" && value != "high") {
        error = "--shadows takes low, medium or high, not '" + value + "'";
        return std::nullopt;
      }
      o.shadows = value;
    } else if (a == "--ads") {
      if (!need("fill, none or random")) return std::nullopt;
      if (value != "fill" && value != "none" && value != "random") {
        error = "--ads takes fill, none or random, not '" + value + "'";
        return std::nullopt;
      }
      o.ads = value;
    } else if (a == "--ad-seconds") {
      if (!need("a number of seconds")) return std::nullopt;
      // Both ends are allowed, so 0 and 600 pass.
      if (!toFloat(value, o.adSeconds) || o.adSeconds < 0 || o.adSeconds > 600) {
        error = "--ad-seconds needs a number of seconds (0 to 600), not '" + value + "'";
        return std::nullopt;
      }
    } else {
      // Quotes the word as typed, with any "=value" that was cut from `a`.
      error = "unknown option '" + args[i] + "' (see --help)";
      return std::nullopt;
    }
  }
  return o;
}

int describeComponent(const std::string& type) {
  // Must run before the lookup, which finds only registered types; this path starts no game that
  // could have done it.
  registerAllTypes();
  const TypeInfo* info = TypeRegistry::instance().find(type);
  if (!info) {
    std::fprintf(stderr, "heft: --describe: no component type '%s'\n", type.c_str());
    return 2;
  }
  std::fputs(describeType(*info).c_str(), stdout);
  return 0;
}

}  // namespace heft::app
