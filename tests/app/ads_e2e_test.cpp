// The real game, headless: the coin videos played by the built-in ad network, and the no-ad panel
// when the network has nothing to show.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/game_run.h"

namespace {
namespace fs = std::filesystem;
using heft::e2e::GameRun;
using heft::e2e::Pose;
using heft::e2e::RunDir;

/// The coins in the save file of a data directory (-1 if it cannot be read).
int savedCoins(const fs::path& data) {
  heft::game::newSave record;
  std::string error;
  if (!heft::e2e::readSave(data, record, &error)) {
    ADD_FAILURE() << error;
    return -1;
  }
  return record.coin;
}

/// The event ids of the analytics file in a data directory, in order.
std::vector<std::string> analyticsEvents(const fs::path& data) {
  std::vector<std::string> events;
  std::ifstream in(data / "analytics.jsonl");
  std::string line;
  while (std::getline(in, line)) events.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
  return events;
}

// Each coin video, reached as a player reaches it, watched to its end: 100 coins in the save file,
// and its analytics events in the data directory.
TEST(AdsGame, EachCoinVideoWatchedToTheEndGivesOneHundredCoins) {
  struct Case {
    const char* name;
    const char* reach;  // script lines that open the button's panel and press the button
  } cases[] = {
      {"gift", "at 0.5 click game/uiCanvas/startInterface/giftButton\n"},
      {"forge", "at 0.5 click game/uiCanvas/startInterface/forgeButton\n"
                "at 1.5 click game/uiCanvas/powerUp/box/getCoins\n"},
      {"pass", "at 0.5 call GameManager uiControl passin\n"
               "at 1.0 click game/uiCanvas/playuiold/passLevel/box/AD\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunDir run(std::string("ads-coins-") + c.name);
    GameRun first = run.play("at 0.5 quit\n");  // writes the new record
    ASSERT_EQ(first.code, 0) << first.out;
    const int before = savedCoins(run.data());
    ASSERT_GE(before, 0);
    GameRun r = run.play(std::string(c.reach) + "at 1.2 print game/uiCanvas/noad\nat 4.0 quit\n", "--ad-seconds 1");
    ASSERT_EQ(r.code, 0) << r.out;
    Pose noad;
    ASSERT_TRUE(r.pose("game/uiCanvas/noad", 0, noad)) << r.out;
    EXPECT_EQ(noad.active, 0) << "a video was ready";
    EXPECT_EQ(savedCoins(run.data()), before + 100) << r.out;
    EXPECT_EQ(analyticsEvents(run.data()), (std::vector<std::string>{"ad_open", "ad_given", "ad_close"}));
  }
}

TEST(AdsGame, WithNoAdsTheGiftButtonShowsTheNoAdPanelAndGivesNothing) {
  RunDir run("ads-none");
  GameRun first = run.play("at 0.5 quit\n");
  ASSERT_EQ(first.code, 0) << first.out;
  const int before = savedCoins(run.data());
  GameRun r = run.play("at 0.5 click game/uiCanvas/startInterface/giftButton\n"
                       "at 1.0 print game/uiCanvas/noad\n"
                       "at 1.2 click game/uiCanvas/noad/box/backNoAd\n"
                       "at 2.0 print game/uiCanvas/noad\n"
                       "at 3.0 quit\n",
                       "--ads=none --ad-seconds 1");
  ASSERT_EQ(r.code, 0) << r.out;
  Pose shown, closed;
  ASSERT_TRUE(r.pose("game/uiCanvas/noad", 0, shown)) << r.out;
  ASSERT_TRUE(r.pose("game/uiCanvas/noad", 1, closed)) << r.out;
  EXPECT_EQ(shown.active, 1) << "the no-ad panel shows";
  EXPECT_EQ(closed.active, 0) << "its OK closes it";
  EXPECT_EQ(savedCoins(run.data()), before);
  EXPECT_TRUE(analyticsEvents(run.data()).empty());
}

}  // namespace
