// The weapon shop in the real game, headless: coins given, the weapon list opened, a weapon bought
// and selected, upgraded in the forge, and played; the save file read back with heft-save.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/game_run.h"

namespace heft::e2e {
namespace {

// Lines that print an active object of that name (the script's "print" action).
int activePrints(const std::string& out, const std::string& name) {
  int n = 0;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name + " pos ", 0) == 0 && line.size() >= 8 && line.compare(line.size() - 8, 8, "active 1") == 0) ++n;
  return n;
}

// The script's complaints: lines that start with "script line".
std::vector<std::string> complaints(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("script line ", 0) == 0) lines.push_back(line);
  return lines;
}

// The save file of a run directory, as heft-save prints it.
nlohmann::json saved(const RunDir& d) {
  GameRun r = RunDir::run(std::string(HEFT_SAVE_BIN) + " dump " + (d.data() / "gamesave.save").string() + " 2>/dev/null");
  EXPECT_EQ(r.code, 0) << r.out;
  return nlohmann::json::parse(r.out, nullptr, false);
}

const std::string kCard = "game/uiCanvas/skin/box/list/viewport/content/card_axe";

TEST(ShopGame, BuySelectUpgradeAndPlayTheAxe) {
  RunDir d("shop-buy");
  std::filesystem::create_directories(d.data());
  // A new save: 0 coins, the salami in hand. 2000 coins buy the axe (1800) and two forge levels (10 + 20).
  ASSERT_EQ(RunDir::run(std::string(HEFT_SAVE_BIN) + " new " + (d.data() / "gamesave.save").string()).code, 0);
  GameRun r = d.play(
      "at 0.5 call GameManager newSaveManager addCoin 2000\n"
      "at 0.6 click game/uiCanvas/startInterface/skinButton\n"
      "at 1.6 click " + kCard + "/use\n"  // not owned yet: hidden, nothing happens
      "at 1.8 click " + kCard + "/buy\n"
      "at 2.2 click " + kCard + "/use\n"
      "at 2.6 print axe\n"
      "at 2.6 print salami\n"
      "at 2.7 click " + kCard + "/forge\n"
      "at 3.8 click game/uiCanvas/powerUp/box/upgrade\n"
      "at 4.0 click game/uiCanvas/powerUp/box/upgrade\n"
      "at 4.2 click game/uiCanvas/powerUp/box/backPower\n"
      "at 5.2 click game/uiCanvas/startInterface/play\n"
      "at 6.5 print axe\n"
      "at 6.6 quit\n");
  ASSERT_EQ(r.code, 0) << r.out;
  // Every click landed on a live control; the only complaint is the salami's: the axe replaced it
  // in the menu at once (and is the weapon played).
  EXPECT_EQ(complaints(r.out), std::vector<std::string>{"script line 7: no object at 'salami'"}) << r.out;
  EXPECT_EQ(activePrints(r.out, "axe"), 2) << r.out;

  nlohmann::json s = saved(d);
  ASSERT_FALSE(s.is_discarded());
  EXPECT_EQ(s["coin"], 2000 - 1800 - 10 - 20);
  EXPECT_EQ(s["nowsword"], 2);
  EXPECT_EQ(s["swords"][2]["name"], "axe");
  EXPECT_EQ(s["swords"][2]["unlock"], true);
  EXPECT_EQ(s["swords"][2]["force"], 3);
  EXPECT_EQ(s["swords"][4]["force"], 1);
}

TEST(ShopGame, TooFewCoinsBuyNothing) {
  RunDir d("shop-short");
  GameRun r = d.play(
      "at 0.5 call GameManager newSaveManager addCoin 1799\n"
      "at 0.6 click game/uiCanvas/startInterface/skinButton\n"
      "at 1.8 call " + kCard + "/buy buybutton buyit\n"  // fired even though the control is greyed
      "at 2.0 print salami\n"
      "at 2.1 quit\n");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(complaints(r.out).empty()) << r.out;
  EXPECT_EQ(activePrints(r.out, "salami"), 1) << r.out;
  nlohmann::json s = saved(d);
  ASSERT_FALSE(s.is_discarded());
  EXPECT_EQ(s["coin"], 1799);
  EXPECT_EQ(s["swords"][2]["unlock"], false);
  EXPECT_EQ(s["nowsword"], 4);
}

}  // namespace
}  // namespace heft::e2e
