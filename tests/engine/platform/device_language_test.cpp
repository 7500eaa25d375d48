// Device language names from locale strings, and the --language override.

#include "engine/platform/device_language.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/world.h"
#include "engine/platform/platform.h"

namespace heft {
namespace {

// Checks a table of locale strings against language names, then follows the same mapping through
// the environment variables and Platform. An override set on Platform comes before the
// environment, which is consulted again once the override is cleared. The variables belong to the
// whole process, so the tests that set them also unset them.
TEST(DeviceLanguage, LocaleStringsMapToLanguageNames) {
  // Case, encoding and @modifier don't affect the result. For Chinese the region picks the script,
  // but a script given outright wins: zh_HK is traditional, zh-Hans-HK simplified. Plain "zh"
  // stays "Chinese". The older code iw gives the same as he.
  struct Case {
    const char* locale;
    const char* language;
  } cases[] = {
      {"zh_CN.UTF-8", "ChineseSimplified"}, {"zh_SG", "ChineseSimplified"}, {"zh-Hans", "ChineseSimplified"},
      {"zh_TW.UTF-8", "ChineseTraditional"}, {"zh_HK", "ChineseTraditional"}, {"zh_MO.Big5", "ChineseTraditional"},
      {"zh-Hant-TW", "ChineseTraditional"}, {"zh-Hans-HK", "ChineseSimplified"}, {"zh", "Chinese"},
      {"ZH_cn", "ChineseSimplified"},       {"en_US.UTF-8", "English"},        {"en_GB@euro", "English"},
      {"en", "English"},                    {"ja_JP.UTF-8", "Japanese"},       {"fr_FR", "French"},
      {"fr_CA.UTF-8", "French"},            {"de_DE", "German"},               {"pt_BR", "Portuguese"},
      {"es-419", "Spanish"},                {"ko_KR.EUC-KR", "Korean"},        {"ru_RU.KOI8-R", "Russian"},
      {"nb_NO", "Norwegian"},               {"he_IL", "Hebrew"},               {"iw_IL", "Hebrew"},
      {"sr_RS@latin", "SerboCroatian"},     {"C", "Unknown"},                  {"C.UTF-8", "Unknown"},
      {"POSIX", "Unknown"},                 {"", "Unknown"},                   {"xx_YY", "Unknown"},
      {"tlh", "Unknown"},                   {"_US", "Unknown"},
  };
  for (const Case& c : cases) EXPECT_EQ(languageFromLocale(c.locale), c.language) << "locale '" << c.locale << "'";
}

TEST(DeviceLanguage, TheEnvironmentIsReadInPosixOrder) {
  ::setenv("LANG", "fr_FR.UTF-8", 1);
  ::setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
  ::setenv("LC_ALL", "zh_TW.UTF-8", 1);
  // With all three variables set, LC_ALL wins; removing it uncovers LC_MESSAGES, and LANG comes
  // last.
  EXPECT_EQ(environmentLocale(), "zh_TW.UTF-8");
  ::unsetenv("LC_ALL");
  EXPECT_EQ(environmentLocale(), "ja_JP.UTF-8");
  ::setenv("LC_MESSAGES", "", 1);  // empty counts as unset
  EXPECT_EQ(environmentLocale(), "fr_FR.UTF-8");
  World world;
  EXPECT_EQ(Platform::of(world).deviceLanguage(), "French");
  ::unsetenv("LANG");
  ::unsetenv("LC_MESSAGES");
  // The same Platform gave "French" a moment ago, so the language is worked out on each call and
  // not kept.
  EXPECT_EQ(Platform::of(world).deviceLanguage(), "Unknown");
}

TEST(DeviceLanguage, TheOverrideWinsUntilCleared) {
  ::setenv("LC_ALL", "en_US.UTF-8", 1);
  // LC_ALL outranks the other variables, so the locale of the machine running the test can't
  // change the "English" expected at the end.
  World world;
  Platform& p = Platform::of(world);
  p.setLanguageOverride("ChineseSimplified");
  // The override is returned as given, without passing through the locale mapping.
  EXPECT_EQ(p.deviceLanguage(), "ChineseSimplified");
  p.setLanguageOverride("");
  EXPECT_EQ(p.deviceLanguage(), "English");
  ::unsetenv("LC_ALL");
}

}  // namespace
}  // namespace heft
