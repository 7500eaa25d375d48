#pragma once
// The device's language as a name ("English", "ChineseSimplified", "ChineseTraditional", "French",
// ... or "Unknown"), read from the POSIX locale environment on desktop systems.

#include <string>
#include <string_view>

namespace heft {

/// The language name of a locale string such as "zh_CN.UTF-8", "pt-BR", "fr" or "C".
/// Chinese: zh_CN, zh_SG and zh_Hans → "ChineseSimplified"; zh_TW, zh_HK, zh_MO and zh_Hant →
/// "ChineseTraditional"; plain zh → "Chinese". "C", "POSIX", "" and unknown codes → "Unknown".
std::string languageFromLocale(std::string_view locale);

/// The locale the environment asks for: LC_ALL, else LC_MESSAGES, else LANG ("" if none is set).
std::string environmentLocale();

}  // namespace heft
