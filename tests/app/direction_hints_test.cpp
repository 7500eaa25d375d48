// The hints that show a newcomer where the weapon goes, on the shipped game scene: the ground
// arrow points where the next press of the left pad sends the resting weapon and shows only on the
// levels that teach; the arrow on the weapon fades in while it is tilted; the first PLAY of a new
// save brings the tutorial's hints and the goal over play without stopping the pads.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app_bridge.h"
#include "app/headless_game.h"
#include "app/script.h"
#include "engine/core/world.h"
#include "engine/io/settings_store.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "game/flow/game_state_manager.h"
#include "game/save/new_save_manager.h"
#include "game/sword/cb_game_controller.h"
#include "game/sword/steering_axes.h"
#include "game/sword/sword_manager.h"
#include "game/ui/first_play_tutorial.h"

namespace heft::app {
namespace {
namespace fs = std::filesystem;

class ShippedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("heft-hints-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string error;
    w = makeHeadlessGame(dir, error);
    ASSERT_TRUE(w) << error;
    seconds(0.5);
    gm = w->find("GameManager");
    ASSERT_NE(gm, nullptr);
  }
  void TearDown() override {
    w.reset();
    fs::remove_all(dir);
  }
  void seconds(double s) {
    for (int i = 0; i < int(s * 60 + 0.5); ++i) w->tick(1.f / 60);
  }
  GameObject* at(const char* path) { return findForScript(*w, path); }
  void tap(const char* path) {
    std::string why;
    GameObject* g = at(path);
    ASSERT_NE(g, nullptr) << path;
    ASSERT_TRUE(w->module<AppBridge>()->tap(*w, *g, why)) << why;
  }
  GameObject* weapon() { return gm->getComponent<game::swordManager>()->playingsword.get(); }
  float hintAlpha() { return at("flipHint/picture")->getComponent<MeshRenderer>()->material().color.a; }

  fs::path dir;
  std::unique_ptr<World> w;
  GameObject* gm = nullptr;
};

TEST_F(ShippedGame, TheGroundArrowPointsWhereTheNextFlipGoesOnTeachingLevels) {
  tap("game/uiCanvas/startInterface/play");
  std::string why;
  auto press = [&](double s) {
    ASSERT_TRUE(w->module<AppBridge>()->steer(*w, "left", true, why)) << why;
    seconds(s);
    w->module<AppBridge>()->steer(*w, "left", false, why);
  };
  seconds(2);
  press(0.5);  // the weapon stands on the first campfire: a press lays it down ahead
  seconds(2.5);
  ASSERT_NE(weapon(), nullptr);
  EXPECT_GT(hintAlpha(), 0.6f) << "shown beside the resting weapon";
  const Vec3 d = game::flipDirection(weapon()->transform()->rotation());
  ASSERT_GT(glm::length(d), 0.5f);
  const Vec3 hint = at("flipHint")->transform()->position(), middle = weapon()->transform()->position();
  const Vec3 offset(hint.x - middle.x, 0, hint.z - middle.z);
  EXPECT_GT(glm::dot(glm::normalize(offset), d), 0.99f) << "it lies the way the flip goes";
  EXPECT_NEAR(hint.y, 0.03f, 0.05f) << "on the ground";
  EXPECT_GT(glm::dot(at("flipHint")->transform()->forward(), d), 0.99f) << "and points that way";
  EXPECT_TRUE(at("arrow")->activeInHierarchy()) << "the weapon's own arrow is on while the level teaches";

  // One press of the left pad: the weapon goes where the arrow pointed; the arrow hides meanwhile.
  ASSERT_TRUE(w->module<AppBridge>()->steer(*w, "left", true, why)) << why;
  seconds(0.35);
  EXPECT_LT(hintAlpha(), 0.3f) << "no arrow while the weapon moves";
  seconds(0.15);
  w->module<AppBridge>()->steer(*w, "left", false, why);
  seconds(2.5);
  const Vec3 after = weapon()->transform()->position();
  EXPECT_GT(glm::dot(Vec3(after.x - middle.x, 0, after.z - middle.z), d), 1.5f);
  EXPECT_GT(hintAlpha(), 0.6f) << "back once it rests";
}

TEST_F(ShippedGame, LevelTwoShowsNoDirectionHints) {
  gm->getComponent<game::newSaveManager>()->changelevelSave(2, 0);
  gm->getComponent<game::gameStateManager>()->reloadLevel(2);
  seconds(1.5);
  tap("game/uiCanvas/startInterface/play");
  seconds(3);
  EXPECT_LT(hintAlpha(), 0.05f);
  EXPECT_FALSE(at("arrow")->activeSelf());
}

TEST_F(ShippedGame, TheTiltArrowSitsOnTheUpperEndAndShowsOnlyWhileTheWeaponIsTilted) {
  tap("game/uiCanvas/startInterface/play");
  seconds(1);
  auto* spr = at("arrow")->getComponent<SpriteRenderer>();
  GameObject* sw = weapon();
  ASSERT_NE(sw, nullptr);
  sw->getComponent<Rigidbody>()->setKinematic(true);  // held in the air where the test puts it
  // Held level (its two tips at one height): the arrow fades out.
  sw->transform()->setPositionAndRotation({0, 3, 0}, glm::angleAxis(glm::half_pi<float>(), Vec3(0, 0, 1)));
  seconds(1);
  EXPECT_LT(spr->color.a, 0.01f);
  // Held tilted with its "1head" end up: the arrow moves to "uph" and fades in towards 0.25.
  sw->transform()->setPositionAndRotation({0, 3, 0}, glm::angleAxis(glm::radians(50.f), Vec3(0, 0, 1)));
  seconds(1.5);
  EXPECT_NEAR(spr->color.a, 0.25f, 0.02f);
  const Vec3 uph = sw->findChild("uph")->transform()->position();
  EXPECT_LT(glm::length(at("arrow")->transform()->position() - uph), 0.1f);
}

TEST_F(ShippedGame, TheFirstPlayOfANewSaveShowsTheHintsAndTheGoalOverPlayOnce) {
  tap("game/uiCanvas/startInterface/play");
  seconds(1);
  GameObject* teach = at("game/uiCanvas/teach");
  EXPECT_TRUE(teach->activeInHierarchy());
  EXPECT_NEAR(teach->getComponent<CanvasGroup>()->alpha, 1.f, 0.01f);
  EXPECT_TRUE(at("game/uiCanvas/teach/goal")->activeInHierarchy()) << "Reach the flag!";
  // The hints do not take the pads' touches.
  std::string why;
  ASSERT_TRUE(w->module<AppBridge>()->steer(*w, "left", true, why)) << why;
  seconds(0.1);
  EXPECT_TRUE(gm->getComponent<game::CBGameController>()->isZRotating) << "the left pad still steers";
  w->module<AppBridge>()->steer(*w, "left", false, why);
  // Reaching the first campfire ends them.
  GameObject* campfire = w->find("revive0_1");
  ASSERT_NE(campfire, nullptr);
  weapon()->transform()->setPosition(campfire->transform()->position() + Vec3(0, 1.2f, 0));
  seconds(1.5);
  EXPECT_LT(teach->getComponent<CanvasGroup>()->alpha, 0.01f);
  EXPECT_FALSE(at("game/uiCanvas/teach/goal")->activeSelf());
  EXPECT_EQ(SettingsStore::of(*w).getInt(game::firstPlayTutorial::kSeenKey, 0), 1) << "remembered";
  // Played again: no hints.
  gm->getComponent<game::firstPlayTutorial>()->playStarted();
  seconds(0.5);
  EXPECT_FALSE(gm->getComponent<game::firstPlayTutorial>()->showing());
}

}  // namespace
}  // namespace heft::app
