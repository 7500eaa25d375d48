// Analytics: one JSON line per event in the data directory.

#include "engine/platform/analytics.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/storage.h"
#include "engine/platform/platform.h"
#include "tests/support/temp_dir.h"

namespace heft {
namespace {

// Records events through Analytics and reads the file back with this helper, which parses each
// line by itself, so a record broken over two lines throws and fails the test. A missing file
// gives an empty list. The fixture points the data directory into a fresh temporary one before
// each test, and the clock is set by hand so that time stamps can be compared exactly.
std::vector<nlohmann::json> lines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override { storage::setDataDir(dir / "data"); }
  test::TempDir dir;
};

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLines) {
  {
    // The inner scope ends this World before the next one starts, as a restart of the game would.
    World world;
    Platform::of(world).clock().set({2026, 12, 22, 10, 0, 0});
    Analytics& a = Analytics::of(world);
    ASSERT_TRUE(a.start("010332fd7c6d12150195fe32", "Google Play"));
    EXPECT_TRUE(a.recordEvent("ad_open"));
    // 20 ticks of 0.1 move the clock by two seconds, from 10:00:00 to the 10:00:02 expected below.
    for (int i = 0; i < 20; ++i) world.tick(0.1f);
    EXPECT_TRUE(a.recordEvent("inter_ad_show"));
  }
  {
    World restarted;  // a later run appends to the same file
    Platform::of(restarted).clock().set({2026, 12, 23, 8, 30, 0});
    Analytics& a = Analytics::of(restarted);
    a.start("010332fd7c6d12150195fe32", "Google Play");
    // A raw line break in the id would split the record, so it has to be written as an escape.
    a.recordEvent("say \"hi\"\n");
  }
  EXPECT_EQ(Analytics::file(), dir / "data" / "analytics.jsonl");
  auto got = lines(Analytics::file());
  // Three records mean the second run kept the first run's two.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], (nlohmann::json{{"time", "2026-12-22T10:00:00"}, {"event", "ad_open"}, {"channel", "Google Play"}}));
  EXPECT_EQ(got[1]["time"], "2026-12-22T10:00:02");
  EXPECT_EQ(got[1]["event"], "inter_ad_show");
  EXPECT_EQ(got[2]["event"], "say \"hi\"\n") << "event ids are escaped, one line each";
}

TEST_F(AnalyticsTest, NothingIsRecordedBeforeStart) {
  World world;
  Analytics& a = Analytics::of(world);
  LogCapture log;
  EXPECT_FALSE(a.recordEvent("ad_open"));
  EXPECT_TRUE(log.contains("before start"));
  EXPECT_FALSE(a.start("", "Google Play"));
  EXPECT_FALSE(a.started());
  // Neither the early event nor the refused start may leave a file behind.
  EXPECT_FALSE(std::filesystem::exists(Analytics::file()));
}

TEST_F(AnalyticsTest, AFailedWriteIsReported) {
  World world;
  Analytics& a = Analytics::of(world);
  a.start("010332fd7c6d12150195fe32", "Google Play");
  // Done after start, which must not have created the file yet. Opening a directory for writing
  // fails, so the next event has nowhere to go.
  std::filesystem::create_directories(Analytics::file());  // a directory where the file should be
  LogCapture log;
  EXPECT_FALSE(a.recordEvent("ad_open"));
  EXPECT_TRUE(log.contains(LogLevel::Error, "analytics: cannot"));
}

}  // namespace
}  // namespace heft
