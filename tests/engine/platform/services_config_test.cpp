// The services configuration file and the platform's command-line options.

#include "engine/platform/services_config.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/asset_paths.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/storage.h"
#include "engine/platform/ads.h"
#include "engine/platform/platform.h"
#include "engine/platform/platform_options.h"
#include "tests/support/temp_dir.h"

namespace heft {
namespace {

TEST(ServicesConfig, TheGamesFileHoldsIdsInTheirFormats) {
  ServicesConfig c;
  std::string error;
  ASSERT_TRUE(loadServicesConfig(assets::path("config/services.json"), c, error)) << error;
  // Checks the lengths alone, so the ids can be replaced by others of the same format without
  // touching the test.
  for (const char* name : {"giftRewardPlacement", "reviveRewardPlacement", "interstitialPlacement"})
    EXPECT_EQ(c.placement(name).size(), 14u) << name;
  EXPECT_EQ(c.videoAdAppId.size(), 20u);
  EXPECT_EQ(c.analyticsAppKey.size(), 24u);
  EXPECT_EQ(c.channel, "Google Play");
  // An unknown placement name gives an empty string, not an error.
  EXPECT_EQ(c.placement("none such"), "");
}

TEST(ServicesConfig, IdsOutOfFormatAreErrorsNamingTheKey) {
  // A valid file that every case starts from, so a failure can only come from the one fragment the
  // case replaces.
  const std::string good = R"({"ads": {"placements": {"p": "ABCDEFGHIJ1234"}},
    "videoAds": {"appId": "ABCDEFGHIJ0123456789"},
    "analytics": {"appKey": "0123456789abcdef01234567", "channel": "Google Play"}})";
  // Replaces from by to in the good text; a null error means the file must load. The rows shorten
  // an id by one character, put a hyphen or a non-hex letter into one, give a number where a
  // string is due, and open an array that is not closed.
  struct Case {
    std::string from, to;
    const char* error;
  } cases[] = {
      {"", "", nullptr},
      {"ABCDEFGHIJ1234", "ABCDEFGHIJ123", "ads.placements.p"},
      {"ABCDEFGHIJ1234", "ABCDEFGHIJ12-4", "ads.placements.p"},
      {"ABCDEFGHIJ0123456789", "ABCDEFGHIJ012345678", "videoAds.appId"},
      {"0123456789abcdef01234567", "0123456789abcdef0123456g", "analytics.appKey"},
      {"\"Google Play\"", "3", "analytics.channel"},
      {"{\"ads\"", "[{\"ads\"", "not a JSON object"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    std::string text = good;
    // Changes the first match only. The placement id and the app id share their first ten letters,
    // so from has to carry the digits as well to hit the right one.
    if (!c.from.empty()) text.replace(text.find(c.from), c.from.size(), c.to);
    std::ofstream(dir / "services.json") << text;
    ServicesConfig cfg;
    std::string error;
    const bool ok = loadServicesConfig(dir / "services.json", cfg, error);
    if (!c.error) {
      EXPECT_TRUE(ok) << error;
      continue;
    }
    EXPECT_FALSE(ok) << c.to;
    // Looks for the key's full path within the message, leaving the rest of the wording free.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// The game reads the configuration from several places; a bad file is said once, not each time.
TEST(ServicesConfig, ABadFileOfTheGameIsReportedOnce) {
  test::TempDir dir;
  // The asset root is shared by the whole process, so it is kept here and put back at the end.
  const std::filesystem::path previous = assets::root();
  std::filesystem::create_directories(dir / "config");
  // Valid JSON, but an array where an object is required.
  std::ofstream(dir / "config/services.json") << "[]";
  assets::setRoot(dir.path());
  LogCapture log;
  // The form without arguments still returns a configuration when the file is bad, just an empty
  // one. EXPECT instead of ASSERT lets the test run on to the line that restores the root.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(loadServicesConfig().placements.empty());
  EXPECT_EQ(log.count("services: "), 1);
  assets::setRoot(previous);
}

TEST(PlatformOptions, FlagsAreTakenOutAndTheRestIsLeft) {
  PlatformOptions o;
  std::vector<std::string> rest;
  std::string error;
  // Mixes both spellings, --flag=value and --flag value. Flags that are not the platform's stay in
  // rest in their order, and so does the 3 after --level.
  ASSERT_TRUE(parsePlatformOptions({"--headless", "--ads=none", "--ad-seconds", "2.5", "--language=ChineseTraditional",
                                    "--data-dir", "/tmp/x", "--level", "3"},
                                   o, rest, error))
      << error;
  EXPECT_EQ(o.adFill, AdFill::None);
  // 2.5 has an exact float value, so comparing for equality is sound.
  EXPECT_EQ(o.adSeconds, 2.5f);
  EXPECT_EQ(o.language, "ChineseTraditional");
  EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/x"));
  EXPECT_EQ(rest, (std::vector<std::string>{"--headless", "--level", "3"}));
}

TEST(PlatformOptions, BadValuesAreErrors) {
  // Each row is one command line. It covers unknown, missing, empty and negative values, nan,
  // which would pass as a number, and a flag followed by another flag, which must not be swallowed
  // as its value.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"--ads=sometimes"}, {"--ads"}, {"--ad-seconds", "five"}, {"--ad-seconds=-1"}, {"--ad-seconds=nan"},
           {"--language="}, {"--data-dir"}, {"--language", "--headless"}}) {
    PlatformOptions o;
    std::vector<std::string> rest;
    std::string error;
    EXPECT_FALSE(parsePlatformOptions(args, o, rest, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(PlatformOptions, ApplyingSetsTheServices) {
  test::TempDir dir;
  World world;
  PlatformOptions o;
  o.adFill = AdFill::None;
  o.adSeconds = 3;
  o.language = "Japanese";
  o.dataDir = dir / "data";
  applyPlatformOptions(world, o);
  EXPECT_EQ(storage::dataDir(), dir / "data");
  // The folder did not exist before: applying the options creates it.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));
  EXPECT_EQ(Platform::of(world).deviceLanguage(), "Japanese");
  LocalAdNetwork* net = Ads::of(world).localNetwork();
  // Fatal, because the lines below go through the pointer.
  ASSERT_NE(net, nullptr);
  EXPECT_EQ(net->settings().fill, AdFill::None);
  EXPECT_EQ(net->settings().videoSeconds, 3.f);
  net->initialize(2);
  world.tick(0.1f);
  // Initialised and a frame later there is still no video to show, as the fill was set to None.
  EXPECT_FALSE(net->isRewardedVideoReady());
}

}  // namespace
}  // namespace heft
