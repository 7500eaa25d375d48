/*
 * Turns a locale string into a language name. The string is cut down to its language and territory
 * part, split into lower-case subtags, and the first subtag is looked up in a fixed table. Chinese
 * is handled before the table because its name also depends on the later subtags. Reading the
 * environment is a separate step, so the mapping works on a string from anywhere.
 */
#include "engine/platform/device_language.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace heft {
namespace {

struct Entry {
  const char* code;  // ISO 639-1 (and a few old or three-letter codes)
  const char* name;
};

constexpr Entry kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},
    {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},     {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},
    {"lv", "Latvian"},   {"lt", "Lithuanian"}, {"nb", "Norwegian"},  {"nn", "Norwegian"},  {"no", "Norwegian"},
    {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},    {"sh", "SerboCroatian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"}, {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
};

// The cast matters: std::tolower is undefined for a negative char, which a non-ASCII byte can be.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string languageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier], also with '-' (BCP 47: zh-Hant-TW).
  std::string_view base = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
  std::vector<std::string> parts;
  size_t from = 0;
  // The <= lets an empty string, or one ending in a separator, still yield an empty last part. So
  // parts[0] exists even for "". "zh_CN.UTF-8" has become "zh_CN" by now and splits into "zh" and
  // "cn".
  while (from <= base.size()) {
    size_t to = base.find_first_of("_-", from);
    if (to == std::string_view::npos) to = base.size();
    parts.push_back(lower(base.substr(from, to - from)));
    from = to + 1;
  }
  const std::string& lang = parts[0];
  if (lang.empty() || lang == "c" || lang == "posix") return "Unknown";
  if (lang == "zh" || lang == "zho" || lang == "chi") {
    // The first subtag that decides wins. In zh-Hant-CN the script comes before the territory, so
    // the result is ChineseTraditional.
    for (size_t i = 1; i < parts.size(); ++i) {
      const std::string& p = parts[i];
      if (p == "hans" || p == "cn" || p == "sg") return "ChineseSimplified";
      if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return "ChineseTraditional";
    }
    return "Chinese";
  }
  for (const Entry& e : kLanguages)
    if (lang == e.code) return e.name;
  return "Unknown";
}

std::string environmentLocale() {
  // A variable that is set but empty counts as unset, and the next one is tried.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return {};
}

}  // namespace heft
