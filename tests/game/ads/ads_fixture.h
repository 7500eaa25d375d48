#pragma once
// A small game scene for the ad tests: "GameManager" with the save store (on a fresh data
// directory), the screen controller's no-ad panel and ADmanager; the five watch-ad buttons wired as
// in the game; stand-ins derived from the components that the rewards call (coin flights, gift
// timers, the revive-point purchase, the revival), which write down each reward with the coins
// held at that moment; and the analytics start-up object.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/reflect.h"
#include "engine/core/world.h"
#include "engine/io/storage.h"
#include "engine/platform/ads.h"
#include "engine/platform/analytics.h"
#include "engine/platform/services_config.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/button.h"
#include "engine/ui/register.h"
#include "game/checkpoints/buy_revive_point.h"
#include "game/checkpoints/death_revival.h"
#include "game/menu/gift_text.h"
#include "game/register_game.h"
#include "game/rewards/coin_effect.h"
#include "game/save/new_save_manager.h"
#include "tests/support/harness.h"
#include "tests/support/temp_dir.h"

namespace heft::game::adtest {

/// One call that reached a stand-in: "object path:method" and the coins at that moment.
struct Granted {
  std::string what;
  int coins;
  bool operator==(const Granted&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Granted& g) { return o << g.what << " @" << g.coins; }

inline std::vector<Granted>& journal() {
  static std::vector<Granted> j;
  return j;
}

/// Writes down a reward that reached a stand-in, with the coins held at that moment.
inline void note(Component& target, const char* method) {
  int coins = -1;
  if (GameObject* gm = target.world().find("GameManager"))
    if (auto* s = gm->getComponent<newSaveManager>()) coins = s->nowsave.coin;
  journal().push_back({target.gameObject()->path() + ":" + method, coins});
}
// The rewarded components, each writing down its reward instead of granting it.
class testCoinEffect : public coinEffect {
 public:
  void giftcoinfly() override { note(*this, "giftcoinfly"); }
  void powergetcoinfly() override { note(*this, "powergetcoinfly"); }
  void passadfly() override { note(*this, "passadfly"); }
};
class testGiftText : public gifttext {
 public:
  void thistime() override { note(*this, "thistime"); }
};
class testBuyRevivePoint : public buyRevivePoint {
 public:
  void getit() override { note(*this, "getit"); }
};
class testRevive : public revive {
 public:
  void startRevive() override { note(*this, "startRevive"); }
};

inline void registerAdTestTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  registerUiTypes();
  registerGameTypes();
  TypeBuilder<testCoinEffect>("testCoinEffect").base<coinEffect>();
  TypeBuilder<testGiftText>("testGiftText").base<gifttext>();
  TypeBuilder<testBuyRevivePoint>("testBuyRevivePoint").base<buyRevivePoint>();
  TypeBuilder<testRevive>("testRevive").base<revive>();
}

/// An ad SDK the test drives by hand: it says ready when told to, writes down what it was asked to
/// show, and fires any event on request.
class ScriptedAdSdk : public AdSdk {
 public:
  bool rewardedReady = true;
  bool interstitialReady = true;
  int initializedZone = -1;
  std::vector<std::string> rewardedShown, interstitialsShown;

  std::string initialize(int accessZone) override {
    initializedZone = accessZone;
    return "scripted sdk up";
  }
  bool isRewardedVideoReady() const override { return rewardedReady; }
  void showRewardedVideo(const std::string& customId) override { rewardedShown.push_back(customId); }
  bool isInterstitialReady(const std::string& placement) const override {
    return interstitialReady && placement == interstitialPlacement_;
  }
  void showInterstitial(const std::string& placement) override { interstitialsShown.push_back(placement); }

  /// Fires one of the registered handlers as the SDK would.
  void fire(AdHandler AdHandlers::*which, const std::string& placement, const std::string& message) {
    const AdHandler h = handlers_.*which;
    if (h) h(placement, message);
  }
  const AdHandlers& handlers() const { return handlers_; }
  const std::string& interstitialPlacement() const { return interstitialPlacement_; }
};

/// The watch-ad buttons of the scene, by entry point.
struct WatchButton {
  const char* entry;
  const char* path;
};
inline constexpr WatchButton kWatchButtons[] = {
    {"strartSenceWatchad", "ui/start/giftButton"}, {"powerUpWatchad", "ui/powerUp/getCoins"},
    {"buyRevivePointWatchad", "ui/buy/watchAd"},   {"reviveWatchad", "ui/dead/watchAd"},
    {"passWatchad", "ui/pass/AD"},
};

/// A fresh world with the ad scene loaded, on its own data directory.
class AdGame {
 public:
  /// `sdk`: installed before the scene starts the client (nullptr: the built-in local network with
  /// one-second videos and the given fill).
  explicit AdGame(const std::filesystem::path& dataDir, std::unique_ptr<AdSdk> sdk = nullptr, AdFill fill = AdFill::Fill) {
    registerAdTestTypes();
    std::filesystem::create_directories(dataDir);
    storage::setDataDir(dataDir);
    TweenModule::of(tw.world());
    Ads& ads = Ads::of(tw.world());
    if (sdk) ads.setSdk(std::move(sdk));
    if (LocalAdNetwork* n = ads.localNetwork()) {
      n->setVideoSeconds(1);
      n->setFill(fill);
    }
    loaded = tw.loadScene(sceneText());
    EXPECT_TRUE(loaded) << tw.lastError();
    tw.step(2);  // analytics starts; the first video loads
    journal().clear();
  }

  static std::string sceneText() {
    auto button = [](const char* name, const char* entry, const char* extra = "") {
      return std::string(R"({"name": ")") + name + R"(", "components": [)" + extra +
             R"({"type": "Button", "fields": {"onClick": [{"target": "GameManager", "component": "ADmanager", "method": ")" +
             entry + R"("}]}}])";
    };
    return std::string(R"({"objects": [
      {"name": "GameManager", "components": [
        {"type": "newSaveManager"},
        {"type": "uiControl", "fields": {"noad": {"ref": "ui/noad"}}},
        {"type": "testRevive"},
        {"type": "ADmanager", "fields": {
          "nsm": {"ref": "GameManager"}, "uic": {"ref": "GameManager"},
          "ce": {"ref": "ui/coinEffect"},
          "gt": {"ref": "ui/powerUp/getCoins/timer"},
          "gtStart": {"ref": "ui/start/giftButton/timer"},
          "brp": {"ref": "ui/buy"},
          "re": {"ref": "GameManager"},
          "adgetc": {"ref": "ui/pass/AD"}}},
        {"type": "VideoAdClient"}]},
      {"name": "ui", "children": [
        {"name": "noad", "active": false, "components": [{"type": "CanvasGroup", "fields": {"alpha": 0}}]},
        {"name": "coinEffect", "components": [{"type": "testCoinEffect"}]},
        {"name": "start", "children": [)") +
           button("giftButton", "strartSenceWatchad") + R"(, "children": [{"name": "timer", "components": [{"type": "testGiftText"}]}]}]},
        {"name": "powerUp", "children": [)" +
           button("getCoins", "powerUpWatchad") + R"(, "children": [{"name": "timer", "components": [{"type": "testGiftText"}]}]}]},
        {"name": "buy", "components": [{"type": "testBuyRevivePoint"}], "children": [)" +
           button("watchAd", "buyRevivePointWatchad") + R"(}]},
        {"name": "dead", "children": [)" + button("watchAd", "reviveWatchad") + R"(}]},
        {"name": "pass", "children": [)" +
           button("AD", "passWatchad", R"({"type": "CanvasGroup", "fields": {"alpha": 1}}, {"type": "adgetcoins"}, )") + R"(}]}
      ]},
      {"name": "analytics", "components": [{"type": "analyticsBoot"}]}
    ]})";
  }

  World& world() { return tw.world(); }
  /// The object at a path from a root, inactive ones included.
  GameObject* find(const std::string& path) {
    const size_t slash = path.find('/');
    GameObject* root = tw->find(path.substr(0, slash));
    return root && slash != std::string::npos ? root->find(path.substr(slash + 1)) : root;
  }
  /// Presses a watch-ad button as a finger would.
  void press(const char* path) {
    GameObject* g = find(path);
    ASSERT_NE(g, nullptr) << path;
    g->getComponent<Button>()->fireClick();
  }
  int coins() { return find("GameManager")->getComponent<newSaveManager>()->nowsave.coin; }
  LocalAdNetwork* network() { return Ads::of(tw.world()).localNetwork(); }
  ScriptedAdSdk* scripted() { return dynamic_cast<ScriptedAdSdk*>(&Ads::of(tw.world()).sdk()); }
  bool noAdShown() { return find("ui/noad")->activeSelf(); }

  testing::TestWorld tw{1.f / 60.f};
  bool loaded = false;
};

/// The event ids in the analytics file, in order.
inline std::vector<std::string> analyticsEvents() {
  std::vector<std::string> out;
  std::ifstream in(Analytics::file());
  std::string line;
  while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
  return out;
}

/// A fresh temporary directory per test.
class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config = loadServicesConfig();
    journal().clear();
  }
  /// A data directory of its own for each game in a test.
  std::filesystem::path dataDir(const std::string& name = "data") { return dir / name; }

  test::TempDir tmp_;  // removed when the test ends
  std::filesystem::path dir = tmp_.path();
  ServicesConfig config;
};

}  // namespace heft::game::adtest
