// The settings store: values survive a restart, every change is on disk at once, and a damaged
// file never stops the game (it is kept aside for a look later).

#include "engine/io/settings_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/storage.h"
#include "tests/support/temp_dir.h"

namespace heft {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  fs::path file = dir / "settings.json";
};

TEST_F(SettingsStoreTest, ValuesOfEveryTypeSurviveARestart) {
  {
    SettingsStore s(file);
    EXPECT_TRUE(s.setInt("music", 0));
    EXPECT_TRUE(s.setInt("lastyear", 2026));
    EXPECT_TRUE(s.setFloat("version", 1.25f));
    EXPECT_TRUE(s.setFloat("tiny", 1e-7f));
    EXPECT_TRUE(s.setString("name", "剑 \"quoted\"\nline"));
    EXPECT_TRUE(s.setInt("gone", 5));
    EXPECT_TRUE(s.deleteKey("gone"));
  }
  SettingsStore s(file);  // the restart
  EXPECT_EQ(s.getInt("music", 7), 0);
  EXPECT_EQ(s.getInt("lastyear"), 2026);
  EXPECT_EQ(s.getFloat("version"), 1.25f);
  EXPECT_EQ(s.getFloat("tiny"), 1e-7f);
  EXPECT_EQ(s.getString("name"), "剑 \"quoted\"\nline");
  EXPECT_FALSE(s.hasKey("gone"));
  EXPECT_EQ(s.size(), 5u);
  EXPECT_TRUE(s.damagedCopy().empty());
}

TEST_F(SettingsStoreTest, EachChangeIsOnDiskBeforeTheCallReturns) {
  SettingsStore writer(file);
  writer.setInt("audio", 1);
  EXPECT_EQ(SettingsStore(file).getInt("audio", -1), 1);
  writer.setInt("audio", 0);
  EXPECT_EQ(SettingsStore(file).getInt("audio", -1), 0);
  writer.deleteAll();
  EXPECT_FALSE(SettingsStore(file).hasKey("audio"));
  // No temporary files are left beside the settings file.
  int entries = 0;
  for (auto& e : fs::directory_iterator(dir.path())) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);
}

TEST_F(SettingsStoreTest, AKeyHoldsOneTypeAndOtherTypesReadAsTheDefault) {
  SettingsStore s(file);
  s.setInt("version", 3);
  EXPECT_EQ(s.getFloat("version", -1.f), -1.f);
  EXPECT_EQ(s.getString("version", "none"), "none");
  s.setFloat("version", 0.5f);  // replaces the int
  EXPECT_EQ(s.getInt("version", -1), -1);
  EXPECT_EQ(s.getFloat("version"), 0.5f);
  EXPECT_EQ(SettingsStore(file).getFloat("version"), 0.5f);
  EXPECT_EQ(s.getInt("absent", 42), 42);
}

TEST_F(SettingsStoreTest, NonFiniteFloatsAreRefusedAndTheFileStaysReadable) {
  SettingsStore s(file);
  s.setInt("keep", 1);
  EXPECT_FALSE(s.setFloat("bad", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(s.setFloat("bad", std::numeric_limits<float>::infinity()));
  SettingsStore reopened(file);
  EXPECT_EQ(reopened.getInt("keep"), 1);
  EXPECT_FALSE(reopened.hasKey("bad"));
  EXPECT_TRUE(reopened.damagedCopy().empty());
}

// A file cut short (power loss on a system without atomic rename, a copy gone wrong) or holding
// something else must not crash the game; the bytes are kept for a look and the store starts empty.
TEST_F(SettingsStoreTest, DamagedFilesAreKeptAsideAndTheStoreStartsEmpty) {
  const std::string good = [&] {
    SettingsStore s(file);
    s.setInt("music", 1);
    s.setString("who", "player");
    return readAll(file);
  }();
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"empty", ""},
      {"not json", "\x01\x02garbage"},
      {"json but not ours", "[1, 2, 3]"},
      {"wrong value type", R"({"format": 1, "settings": {"music": {"int": "one"}}})"},
      {"unknown format", R"({"format": 99, "settings": {}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir d;
    fs::path f = d / "settings.json";
    writeAll(f, c.bytes);
    LogCapture log;
    SettingsStore s(f);
    EXPECT_EQ(s.size(), 0u);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "damaged"));
    ASSERT_FALSE(s.damagedCopy().empty());
    EXPECT_EQ(readAll(s.damagedCopy()), c.bytes);
    EXPECT_FALSE(fs::exists(f));
    // The store works on from empty and a restart reads the new file.
    EXPECT_TRUE(s.setInt("music", 0));
    EXPECT_EQ(SettingsStore(f).getInt("music", -1), 0);
  }
}

// A number its type cannot hold (a float past the float range would load as infinity and be
// written back as null, making the next start throw the whole file away) drops that key alone.
TEST_F(SettingsStoreTest, AnOutOfRangeNumberDropsOnlyItsKey) {
  struct Case {
    const char* entry;
  } cases[] = {{R"({"float": 1e39})"}, {R"({"float": -3.5e38})"}, {R"({"int": 2147483648})"},
               {R"({"int": -2147483649})"}, {R"({"int": 18446744073709551615})"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    writeAll(file, std::string(R"({"format": 1, "settings": {"music": {"int": 0}, "volume": )") + c.entry +
                       R"(, "who": {"string": "me"}}})");
    LogCapture log;
    SettingsStore s(file);
    EXPECT_FALSE(s.hasKey("volume"));
    EXPECT_EQ(s.getInt("music", -1), 0) << "the music setting is kept";
    EXPECT_EQ(s.getString("who"), "me");
    EXPECT_TRUE(s.damagedCopy().empty());
    EXPECT_EQ(log.count("'volume' holds"), 1) << "said once, naming the key";
    // What is written next reads back whole.
    EXPECT_TRUE(s.setInt("sound", 1));
    SettingsStore again(file);
    EXPECT_EQ(again.getInt("music", -1), 0);
    EXPECT_EQ(again.getInt("sound", -1), 1);
  }
}

TEST_F(SettingsStoreTest, ASecondDamagedFileDoesNotOverwriteTheFirstCopy) {
  writeAll(file, "first");
  SettingsStore a(file);
  writeAll(file, "second");
  SettingsStore b(file);
  ASSERT_NE(a.damagedCopy(), b.damagedCopy());
  EXPECT_EQ(readAll(a.damagedCopy()), "first");
  EXPECT_EQ(readAll(b.damagedCopy()), "second");
}

TEST_F(SettingsStoreTest, AFailedWriteIsReportedAndTheValueIsKeptInMemory) {
  writeAll(dir / "blocker", "a file where the directory should be");
  fs::path unwritable = dir / "blocker" / "settings.json";
  SettingsStore s(unwritable);
  LogCapture log;
  EXPECT_FALSE(s.setInt("music", 1));
  EXPECT_TRUE(log.contains(LogLevel::Error, "could not save"));
  EXPECT_EQ(s.getInt("music"), 1);
  // Once the directory can be made, the same value is written rather than taken as unchanged.
  fs::remove(dir / "blocker");
  EXPECT_TRUE(s.setInt("music", 1));
  EXPECT_EQ(SettingsStore(unwritable).getInt("music", -1), 1);
}

TEST_F(SettingsStoreTest, TheWorldsStoreLivesInTheConfigDirectory) {
  storage::setConfigDir(dir / "config");
  {
    World world;
    SettingsStore& s = SettingsStore::of(world);
    EXPECT_EQ(&s, &SettingsStore::of(world));
    s.setInt("audio", 0);
  }
  EXPECT_TRUE(fs::exists(dir / "config" / SettingsStore::kFileName));
  World again;
  EXPECT_EQ(SettingsStore::of(again).getInt("audio", 1), 0);
}

}  // namespace
}  // namespace heft
