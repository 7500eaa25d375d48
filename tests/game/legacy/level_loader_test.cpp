// The older flow's level loader and presenter on the shipped classic scene and level templates.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/assets/asset_paths.h"
#include "engine/assets/assets.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween_module.h"
#include "game/flow/level_manager.h"
#include "game/save/legacy/gamesave_manager.h"
#include "game/sword/cb_game_controller.h"
#include "game/sword/sword_state.h"
#include "tests/support/game_setup.h"
#include "tests/support/harness.h"

namespace heft::game {
namespace {

// Loads the shipped scene, lets its manager spawn the stored level, and then calls the level
// manager directly. Weapon positions and speeds are read straight after a call, before a step can
// let physics move the new body. References to the weapon are fetched again after each load,
// because a reload replaces the object.
class LegacyScene : public ::testing::Test {
 protected:
  void SetUp() override {
    test::registerGameTestTypes();
    tw->time().fixedDeltaTime = 0.02f;
    PhysicsWorld::of(tw.world());
    TweenModule::of(tw.world());
    std::ifstream in(heft::assets::path("scenes/legacy.json"));
    std::stringstream text;
    text << in.rdbuf();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with lm or gsm
    // unset.
    ASSERT_TRUE(tw.loadScene(text.str())) << tw.lastError();
    GameObject* gm = tw->find("GameManager");
    ASSERT_NE(gm, nullptr);
    lm = gm->getComponent<levelManager>();
    gsm = gm->getComponent<gamesaveManager>();
    ASSERT_TRUE(lm && gsm);
    tw.step(12);  // the manager's load 0.1 s after its first run spawns the stored level
  }
  // The result is not checked for null, so the level and point must exist.
  Vec3 pointAt(int level, int point) const { return lm->revivePointObject(level, point)->transform()->position(); }

  test::GameDirs dirs_;
  testing::TestWorld tw{0.02f};
  levelManager* lm = nullptr;
  gamesaveManager* gsm = nullptr;
};

TEST_F(LegacyScene, SpawnsThreeUnitsAboveThePointAndHandsTheWeaponOver) {
  lm->startLoadLevel(2, 1, "axe");
  GameObject* axe = lm->playingsword.get();
  ASSERT_NE(axe, nullptr);
  EXPECT_EQ(axe->name(), "axe");
  // Read without a step in between, as gravity would already have pulled the weapon below the 3
  // units.
  EXPECT_EQ(axe->transform()->position(), pointAt(2, 1) + Vec3(0, 3, 0));
  auto* steer = tw->find("GameManager")->getComponent<CBGameController>();
  EXPECT_EQ(steer->rigid.get(), axe->getComponent<Rigidbody>());
  ASSERT_TRUE(steer->upHead);
  // Finds the body above the marker; a marker left over from the previous weapon would lead to a
  // different one.
  EXPECT_EQ(steer->upHead->gameObject()->getComponentInParent<Rigidbody>(), axe->getComponent<Rigidbody>())
      << "the markers are the new weapon's own";
  // The steering has the weapon at once, but swordState is given two frames to pick it up.
  tw.step(2);
  EXPECT_EQ(tw->find("GameManager")->getComponent<swordState>()->sword.get(), axe);
  // A point or weapon that does not exist falls back to point 0 and the first weapon.
  lm->startLoadLevel(1, 4, "nosuchsword");
  EXPECT_EQ(lm->playingsword->name(), "normalsword");
  EXPECT_EQ(lm->playingsword->transform()->position(), pointAt(1, 0) + Vec3(0, 3, 0));
  EXPECT_EQ(lm->nowRevivePoint, 0);
  EXPECT_TRUE(tw.log().contains(LogLevel::Error, "revive1_4"));
}

TEST_F(LegacyScene, ReloadLevelPlacesFiveAboveAndReloadSwordKeepsTheSpeed) {
  lm->startLoadNEXTLevel(0, 0, "salami");
  tw.step(2);
  Rigidbody* body = lm->playingsword->getComponent<Rigidbody>();
  body->setVelocity({0, -4, 0});
  lm->reloadSword();
  Rigidbody* fresh = lm->playingsword->getComponent<Rigidbody>();
  // The old body serves only for this comparison, which shows that a new weapon was made and did
  // not simply keep its speed.
  ASSERT_NE(fresh, body);
  EXPECT_NEAR(fresh->velocity().y, -4.f, 1e-4f) << "a weapon falling at 4 u/s goes on at 4 u/s";
  lm->reloadLevel(1);
  EXPECT_EQ(gsm->nowlevel, 1);
  // The revive index is looked up for level 1, the level just loaded, and the manager's own object
  // is expected at the same place as the weapon.
  EXPECT_EQ(lm->playingsword->transform()->position(), pointAt(1, gsm->reviveOf(1)) + Vec3(0, 5, 0));
  EXPECT_EQ(lm->gameObject()->transform()->position(), pointAt(1, gsm->reviveOf(1)) + Vec3(0, 5, 0));
}

TEST_F(LegacyScene, ThreeLevelsSideBySideNeverPastTheLastAndNoCopiesLeft) {
  // StartLoadLevel, with a capital S, is a different method from startLoadLevel above. Its slots
  // hold the previous, current and next level, so level 0 leaves slot 0 empty and the last level
  // leaves slot 2 empty.
  lm->StartLoadLevel(0);
  EXPECT_FALSE(lm->livingLevels[0]);
  EXPECT_TRUE(lm->livingLevels[1] && lm->livingLevels[2]);
  GameObject* old = lm->livingLevels[1].get();
  const int last = lm->levelCount() - 1;
  lm->StartLoadLevel(last);
  EXPECT_TRUE(lm->livingLevels[0] && lm->livingLevels[1]);
  EXPECT_FALSE(lm->livingLevels[2]) << "no level after the last";
  // No step has run since the reload, so the old copy can still be asked through its raw pointer.
  EXPECT_TRUE(old->isDestroyed()) << "the earlier copies are removed";
}

TEST_F(LegacyScene, AWeaponStepBeforeAnyWeaponIsRefused) {
  tw->destroy(lm->playingsword.get());
  // Lets the destruction finish, so that reloadSword finds no weapon.
  tw.step(1);
  lm->reloadSword();
  EXPECT_TRUE(tw.log().contains(LogLevel::Error, "no weapon to replace"));
  EXPECT_FALSE(lm->playingsword);
}

}  // namespace
}  // namespace heft::game
