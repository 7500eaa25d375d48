// The game scene's ad wiring: each watch-ad button calls its own ADmanager entry point, and the ad
// components sit where the rest of the game looks for them.

#include <gtest/gtest.h>

#include "app/register_types.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/ui/button.h"
#include "game/ads/ad_manager.h"
#include "game/checkpoints/buy_revive_point.h"
#include "game/checkpoints/death_revival.h"
#include "game/flow/game_state_manager.h"
#include "game/menu/gift_text.h"
#include "game/rewards/coin_effect.h"
#include "game/save/new_save_manager.h"
#include "game/ui/ui_control.h"
#include "tests/app/shipped_scene.h"
#include "tests/support/harness.h"

namespace heft::app {
namespace {

// Looks objects up by path in the shipped scene and compares the references and call names stored
// there; no button is pressed and no video runs. One test goes from a button to its stored call,
// the other from the ad manager's fields to the components they must hold. Lookups are asserted
// before they are dereferenced, so a renamed object ends the test at that point.
class AdsScene : public test::ShippedSceneTest {};

TEST_F(AdsScene, EveryWatchAdButtonCallsItsEntryPoint) {
  struct Case {
    const char* path;  // below game/uiCanvas
    const char* entry;
  } cases[] = {
      {"startInterface/giftButton", "strartSenceWatchad"},
      {"powerUp/box/getCoins", "powerUpWatchad"},
      {"playuiold/buyRevivePoint/box/watchAd", "buyRevivePointWatchad"},
      {"playuiold/dead/box/watchAd", "reviveWatchad"},
      {"playuiold/passLevel/box/AD", "passWatchad"},
  };
  GameObject* canvas = tw->find("game/uiCanvas");
  ASSERT_NE(canvas, nullptr);
  GameObject* manager = tw->find("GameManager");
  ASSERT_NE(manager, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    GameObject* g = canvas->find(c.path);
    ASSERT_NE(g, nullptr);
    Button* b = g->getComponent<Button>();
    ASSERT_NE(b, nullptr);
    // Exactly one call: an empty list would make calls[0] below invalid, and a second entry would
    // make one press do two things.
    ASSERT_EQ(b->onClick.calls.size(), 1u);
    const MethodCall& call = b->onClick.calls[0];
    EXPECT_EQ(call.target.get(), manager);
    // The component and method are stored as text, so renaming either in C++ must be matched in
    // the scene and in this table.
    EXPECT_EQ(call.component, "ADmanager");
    EXPECT_EQ(call.method, c.entry);
  }
}

TEST_F(AdsScene, TheAdComponentsAreWhereTheGameLooksForThem) {
  GameObject* manager = tw->find("GameManager");
  ASSERT_NE(manager, nullptr);
  auto* ads = manager->getComponent<game::ADmanager>();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->nsm.get(), manager->getComponent<game::newSaveManager>());
  EXPECT_EQ(ads->uic.get(), manager->getComponent<game::uiControl>());
  // Each reward's target is the component on the object the game shows it on.
  struct Target {
    // Both pointers are held as the base type so that components of different classes fit in one
    // list.
    const char* what;
    const Component* set;
    const Component* expected;
  };
  GameObject* canvas = tw->find("game/uiCanvas");
  ASSERT_NE(canvas, nullptr);
  // A wrong path gives null here; the checks in the list below turn that into a null `expected`
  // instead of a crash.
  auto on = [&](const char* path) { return canvas->find(path); };
  auto* coins = on("coinEffect");
  auto* forgeTimer = on("powerUp/box/getCoins/timer");
  auto* startTimer = on("startInterface/giftButton/timer");
  auto* buyPanel = on("playuiold/buyRevivePoint");
  for (const auto& t : {Target{"coinEffect", ads->ce.get(), coins ? coins->getComponent<game::coinEffect>() : nullptr},
                        Target{"forge gift timer", ads->gt.get(), forgeTimer ? forgeTimer->getComponent<game::gifttext>() : nullptr},
                        Target{"start gift timer", ads->gtStart.get(), startTimer ? startTimer->getComponent<game::gifttext>() : nullptr},
                        Target{"revive purchase", ads->brp.get(), buyPanel ? buyPanel->getComponent<game::buyRevivePoint>() : nullptr},
                        Target{"revival", ads->re.get(), manager->getComponent<game::revive>()}}) {
    // Checked apart from the equality: an unset field and a missing component are both null and
    // would compare equal. The two gift timers share a class, so only the comparison by address
    // catches them being swapped.
    EXPECT_NE(t.expected, nullptr) << t.what;
    EXPECT_EQ(t.set, t.expected) << t.what;
  }
  // The game state controller asks this manager for the interstitials.
  auto* state = manager->getComponent<game::gameStateManager>();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->ads.get(), ads);
  EXPECT_NE(manager->getComponent("VideoAdClient"), nullptr);
  GameObject* analytics = tw->find("analytics");
  ASSERT_NE(analytics, nullptr);
  EXPECT_NE(analytics->getComponent("analyticsBoot"), nullptr);
}

}  // namespace
}  // namespace heft::app
