// The shipped game scene's level list and gift timers: each level button stands for its own level
// and is wired to build it, a new record opens only level 1, levels without a template show
// "coming soon", and both gift timers wait 5 minutes and drive their buttons.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <variant>

#include "app/register_types.h"
#include "app/script.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/io/storage.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/menu/gift_text.h"
#include "game/menu/level_button.h"
#include "tests/app/shipped_scene.h"
#include "tests/support/harness.h"

namespace heft::game {
namespace {
namespace fs = std::filesystem;

class ShippedScene : public test::ShippedSceneTest {
 protected:
  void SetUp() override {
    ShippedSceneTest::SetUp();
    if (!HasFatalFailure()) tw.step(2);
  }
};

TEST_F(ShippedScene, TwelveLevelButtonsEachWiredToBuildItsOwnLevel) {
  GameObject* panel = at("game/uiCanvas/Level");
  ASSERT_TRUE(panel);
  panel->setActive(true);  // opened, so its buttons run their checks
  tw.advance(0.4);
  for (int n = 0; n < 12; ++n) {
    SCOPED_TRACE(n);
    const std::string path = "game/uiCanvas/Level/box/list/content/lv" + std::to_string(n);
    GameObject* g = at(path);
    ASSERT_TRUE(g);
    auto* lb = g->getComponent<levelbutton>();
    ASSERT_TRUE(lb);
    EXPECT_EQ(lb->lvindex, n);
    const auto& calls = g->getComponent<Button>()->onClick.calls;
    int reloads = 0;
    for (const MethodCall& c : calls)
      if (c.method == "reloadLevel") {
        ++reloads;
        ASSERT_TRUE(std::holds_alternative<int>(c.arg));
        EXPECT_EQ(std::get<int>(c.arg), n);
      }
    EXPECT_EQ(reloads, 1);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().method, "playAfterFlight");
    EXPECT_EQ(calls.back().target.get(), g);
    // A new record: only the first level is open; all twelve have a template.
    EXPECT_EQ(g->getComponent<Button>()->interactable, n == 0);
    EXPECT_FALSE(lb->soonpic->activeSelf());
    EXPECT_EQ(lb->lockpic->activeSelf(), n != 0);
    EXPECT_EQ(lb->current->activeSelf(), n == 0);
  }
}

TEST_F(ShippedScene, BothGiftTimersWaitFiveMinutesAndDriveTheirButtons) {
  // Both panels open, as if shown; no claim stored yet.
  at("game/uiCanvas/startInterface")->setActive(true);
  at("game/uiCanvas/powerUp")->setActive(true);
  tw.advance(1.0);
  for (const char* path : {"game/uiCanvas/startInterface/giftButton", "game/uiCanvas/powerUp/box/getCoins"}) {
    SCOPED_TRACE(path);
    GameObject* button = at(path);
    GameObject* timer = at(std::string(path) + "/timer");
    ASSERT_TRUE(button && timer);
    auto* g = timer->getComponent<gifttext>();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->waitSeconds(), 300);
    EXPECT_EQ(g->bu.get(), button->getComponent<Button>());
    EXPECT_TRUE(g->istime) << "never claimed: ready";
    EXPECT_TRUE(button->getComponent<Button>()->interactable);
    EXPECT_EQ(timer->getComponent<Text>()->text, "0:00");
  }
}

}  // namespace
}  // namespace heft::game
