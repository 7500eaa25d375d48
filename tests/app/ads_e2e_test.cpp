// The real game, headless: the coin videos played by the built-in ad network, and the no-ad panel
// when the network has nothing to show.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/save/save_format.h"

namespace {
namespace fs = std::filesystem;

class AdsGame : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("heft-ads-e2e-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  /// Runs the game on the test's data directory; returns its exit code, with its output in `out`.
  int play(const std::string& script, const std::string& flags, std::string& out) {
    std::ofstream(dir / "script.txt") << script;
    std::string cmd = std::string(HEFT_BIN) + " --headless " + flags + " --data-dir " + (dir / "data").string() +
                      " --script " + (dir / "script.txt").string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    out.clear();
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  /// The coins in the save file (-1 if it cannot be read).
  int savedCoins() {
    std::ifstream in(dir / "data" / "gamesave.save", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    heft::game::newSave record;
    std::string error;
    if (!heft::game::decodeNewSaveFile(bytes, record, error)) {
      ADD_FAILURE() << error;
      return -1;
    }
    return record.coin;
  }

  /// The event ids of the analytics file in the data directory, in order.
  std::vector<std::string> analyticsEvents() {
    std::vector<std::string> events;
    std::ifstream in(dir / "data" / "analytics.jsonl");
    std::string line;
    while (std::getline(in, line)) events.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
    return events;
  }

  fs::path dir;
};

// Each coin video, reached as a player reaches it, watched to its end: 100 coins in the save file,
// and its analytics events in the data directory.
TEST_F(AdsGame, EachCoinVideoWatchedToTheEndGivesOneHundredCoins) {
  struct Case {
    const char* name;
    const char* reach;  // script lines that open the button's panel and press the button
  } cases[] = {
      {"start panel gift", "at 0.5 click game/uiCanvas/startInterface/giftButton\n"},
      {"forge get-coins", "at 0.5 click game/uiCanvas/startInterface/forgeButton\n"
                          "at 1.5 click game/uiCanvas/powerUp/box/getCoins\n"},
      {"level-passed panel", "at 0.5 call GameManager uiControl passin\n"
                             "at 1.0 click game/uiCanvas/playuiold/passLevel/box/AD\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir / "data");
    std::string out;
    ASSERT_EQ(play("at 0.5 quit\n", "", out), 0) << out;  // a first run writes the new record
    const int before = savedCoins();
    ASSERT_GE(before, 0);
    ASSERT_EQ(play(std::string(c.reach) + "at 1.2 print game/uiCanvas/noad\nat 4.0 quit\n", "--ad-seconds 1", out), 0) << out;
    EXPECT_NE(out.find("game/uiCanvas/noad pos 0.000 0.000 0.000 euler 0.000 0.000 0.000 active 0"), std::string::npos) << out;
    EXPECT_EQ(savedCoins(), before + 100) << out;
    EXPECT_EQ(analyticsEvents(), (std::vector<std::string>{"ad_open", "ad_given", "ad_close"}));
  }
}

TEST_F(AdsGame, WithNoAdsTheGiftButtonShowsTheNoAdPanelAndGivesNothing) {
  std::string out;
  ASSERT_EQ(play("at 0.5 quit\n", "", out), 0) << out;
  const int before = savedCoins();
  ASSERT_EQ(play("at 0.5 click game/uiCanvas/startInterface/giftButton\n"
                 "at 1.0 print game/uiCanvas/noad\n"
                 "at 1.2 click game/uiCanvas/noad/box/backNoAd\n"
                 "at 2.0 print game/uiCanvas/noad\n"
                 "at 3.0 quit\n",
                 "--ads=none --ad-seconds 1", out),
            0)
      << out;
  const std::string shown = "game/uiCanvas/noad pos 0.000 0.000 0.000 euler 0.000 0.000 0.000 active ";
  const size_t first = out.find(shown);
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_EQ(out.substr(first + shown.size(), 1), "1") << "the no-ad panel shows";
  const size_t second = out.find(shown, first + 1);
  ASSERT_NE(second, std::string::npos) << out;
  EXPECT_EQ(out.substr(second + shown.size(), 1), "0") << "its OK closes it";
  EXPECT_EQ(savedCoins(), before);
  EXPECT_TRUE(analyticsEvents().empty());
}

}  // namespace
