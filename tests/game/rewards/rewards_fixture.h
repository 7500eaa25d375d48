#pragma once
// A small game scene for the rewards' tests: "GameManager" with the save store (on a fresh data
// directory), the game state controller with three small level templates, the screen controller
// and its level-passed panel; and a weapon (a body on layer 10) that the tests move through
// triggers and step the physics world.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/io/storage.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/register.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/register.h"
#include "engine/ui/ui_module.h"
#include "game/flow/game_state_manager.h"
#include "game/register_game.h"
#include "game/save/new_save_manager.h"
#include "game/ui/ui_control.h"
#include "tests/support/game_setup.h"
#include "tests/support/harness.h"

namespace heft::game {

class RewardsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    test::registerGameTestTypes();
    dir = dirs_.path();
    tw->time().fixedDeltaTime = 0.02f;
    PhysicsWorld::of(tw.world());
    TweenModule::of(tw.world());
    UiModule::of(tw.world());
    addTemplate("coinBurst", R"({"object": {"name": "coinBurst", "components": [
      {"type": "removeAfter", "fields": {"seconds": 2}}]}})");
    // Level L: one coin at x = 3, 4, 5, a star (index L % 3) at x = 8 and the flag at x = 12.
    for (int l = 0; l < 3; ++l) addTemplate("lv" + std::to_string(l), levelJson(l));
  }

  static std::string levelJson(int level) {
    std::string coins;
    for (int x : {3, 4, 5})
      coins += R"({"name": "coin", "transform": {"position": [)" + std::to_string(x) + R"(, 0, 0]}, "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.3, "isTrigger": true}},
        {"type": "coin", "fields": {"coinpar": "coinBurst"}}]},)";
    return R"({"object": {"name": "level", "children": [)" + coins + R"(
      {"name": "star", "transform": {"position": [8, 0, 0]}, "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.3, "isTrigger": true}},
        {"type": "star", "fields": {"starpar": "coinBurst", "level": )" + std::to_string(level) + R"(, "index": )" + std::to_string(level % 3) + R"(}}]},
      {"name": "FlagString)" + std::to_string(level) + R"(", "transform": {"position": [12, 0, 0]}, "components": [
        {"type": "BoxCollider", "fields": {"size": [1, 4, 4], "isTrigger": true}},
        {"type": "flagString", "fields": {"sign": {"ref": "FlagString)" + std::to_string(level) + R"(/sign"}}}],
       "children": [{"name": "sign", "active": false}]}]}})";
  }

  void addTemplate(const std::string& name, const std::string& json) {
    std::string err;
    ASSERT_TRUE(Assets::of(tw.world()).addTemplateFromText(name, json, err)) << err;
  }

  /// GameManager with the store, the state controller (levels lv0-lv2 unless `levels` says
  /// otherwise, and an empty entry after them if asked) and the screen controller with the
  /// level-passed panel.
  void buildGame(int levels = 3, bool emptyEntryAfter = false) {
    std::string prefabs;
    for (int l = 0; l < levels; ++l) prefabs += std::string(l ? "," : "") + "\"lv" + std::to_string(l % 3) + "\"";
    if (emptyEntryAfter) prefabs += ", \"\"";
    ASSERT_TRUE(tw.loadScene(R"({"objects": [
      {"name": "GameManager", "components": [
        {"type": "newSaveManager"},
        {"type": "uiControl", "fields": {"passlv": {"ref": "ui/passLevel"}, "playinterface": {"ref": "ui/playinterface"}}},
        {"type": "gameStateManager", "fields": {"nsm": {"ref": "GameManager"}, "levelPrefeb": [)" + prefabs + R"(]}}]},
      {"name": "ui", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "playinterface", "components": [{"type": "CanvasGroup"}, {"type": "gameInterface"}]},
        {"name": "passLevel", "active": false, "components": [{"type": "CanvasGroup", "fields": {"alpha": 0}},
           {"type": "passTheLevel", "fields": {"coin": {"ref": "ui/passLevel/box/AD"}, "next": {"ref": "ui/passLevel/box/next"},
                                    "allDone": {"ref": "ui/passLevel/box/allDone"}}}],
         "children": [{"name": "box", "children": [
           {"name": "next", "components": [{"type": "Button"}]},
           {"name": "allDone", "active": false},
           {"name": "AD", "components": [{"type": "Image"}, {"type": "Button"}, {"type": "CanvasGroup"}]},
           {"name": "passStar", "components": [{"type": "passStarShow", "fields": {
              "star1": {"ref": "ui/passLevel/box/passStar/s1"}, "star2": {"ref": "ui/passLevel/box/passStar/s2"},
              "star3": {"ref": "ui/passLevel/box/passStar/s3"}}}],
            "children": [{"name": "s1"}, {"name": "s2"}, {"name": "s3"}]}]}]}]}]})"))
        << tw.lastError();
    GameObject* gm = tw->find("GameManager");
    nsm = gm->getComponent<newSaveManager>();
    gsm = gm->getComponent<gameStateManager>();
    ui = gm->getComponent<uiControl>();
    tw.step();  // first run: the menu opens and the current level is built
  }

  /// A weapon: a body without gravity on layer `layer`, with one collider per entry of `parts`
  /// (x offsets), parked far from everything.
  GameObject* makeWeapon(int layer = 10, std::initializer_list<float> parts = {0.f}) {
    GameObject* w = tw->createObject("weapon");
    w->transform()->setPosition({-20, 0, 0});
    auto* body = w->addComponent<Rigidbody>();
    body->setUseGravity(false);
    for (float x : parts) {
      GameObject* part = tw->createObject("part", w);
      part->transform()->setLocalPosition({x, 0, 0});
      part->addComponent<BoxCollider>()->setSize({0.4f, 0.4f, 0.4f});
    }
    w->setLayerRecursively(layer);
    return w;
  }

  /// Moves the weapon to `x` (on the course's line) and steps the world for `frames` frames.
  void moveWeapon(GameObject* w, float x, int frames = 2) {
    w->transform()->setPosition({x, 0, 0});
    if (auto* body = w->getComponent<Rigidbody>()) body->setVelocity({0, 0, 0});
    tw.step(frames);
  }

  /// Sweeps the weapon along x from `from` to `to` in steps of 0.25.
  void sweep(GameObject* w, float from, float to) {
    for (float x = from; x <= to; x += 0.25f) moveWeapon(w, x, 1);
  }

  int countNamed(const std::string& name) {
    int n = 0;
    tw->forEachObject([&](GameObject& g) { n += g.name() == name; }, false);
    return n;
  }

  test::GameDirs dirs_;  // this test's save and settings
  std::filesystem::path dir;
  testing::TestWorld tw{0.02f};
  newSaveManager* nsm = nullptr;
  gameStateManager* gsm = nullptr;
  uiControl* ui = nullptr;
};

}  // namespace heft::game
