#pragma once
// A small game scene for the spine's tests: "GameManager" with the save store (on a fresh data
// directory), the sword presenter and the steering; a weapon template "salami"; and revive points.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/assets.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register.h"
#include "engine/render/register.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/register.h"
#include "engine/io/storage.h"
#include "game/register_game.h"
#include "game/save/new_save_manager.h"
#include "game/sword/cb_game_controller.h"
#include "game/sword/sword_manager.h"
#include "tests/support/game_setup.h"
#include "tests/support/harness.h"

namespace heft::game {

class SpineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    test::registerGameTestTypes();
    dir = dirs_.path();
    tw->time().fixedDeltaTime = 0.02f;
    PhysicsWorld::of(tw.world());
    TweenModule::of(tw.world());
    std::string err;
    // A cube weapon: inertia m(a² + b²)/12 = 1/6 about every axis; no drag, no speed cap to speak of.
    ASSERT_TRUE(Assets::of(tw.world()).addTemplateFromText("salami", R"({"object": {"name": "salami", "layer": 10,
      "components": [{"type": "Rigidbody", "fields": {"mass": 1, "angularDrag": 0, "maxAngularVelocity": 1000}},
                     {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]}})", err)) << err;
    ASSERT_TRUE(Assets::of(tw.world()).addTemplateFromText("normalsword", R"({"object": {"name": "normalsword", "layer": 10,
      "components": [{"type": "Rigidbody", "fields": {"mass": 1}}, {"type": "BoxCollider", "fields": {"size": [0.2, 2, 0.2]}}]}})", err)) << err;
    ASSERT_TRUE(Assets::of(tw.world()).addTemplateFromText("scythe", R"({"object": {"name": "scythe", "layer": 10,
      "components": [{"type": "Rigidbody", "fields": {"mass": 1}}, {"type": "BoxCollider", "fields": {"size": [0.2, 2, 0.2]}}]}})", err)) << err;
    manager = tw->createObject("GameManager");
    nsm = manager->addComponent<newSaveManager>();
    sm = manager->addComponent<swordManager>();
    sm->nsm = Ref<newSaveManager>(nsm);
    steer = manager->addComponent<CBGameController>();
    steer->sm = Ref<swordManager>(sm);
    revive0 = tw->createObject("revive0_0");
    revive0->transform()->setPosition({0, 0, 0});
    revive1 = tw->createObject("revive0_1");
    revive1->transform()->setPosition({10, 1, 0});
    forge = tw->createObject("forge");
    forge->transform()->setPosition({-20, 0, 0});
    sm->forge = Ref<GameObject>(forge);
  }

  test::GameDirs dirs_;  // this test's save and settings
  std::filesystem::path dir;
  testing::TestWorld tw{0.02f};
  GameObject* manager = nullptr;
  newSaveManager* nsm = nullptr;
  swordManager* sm = nullptr;
  CBGameController* steer = nullptr;
  GameObject *revive0 = nullptr, *revive1 = nullptr, *forge = nullptr;
};

}  // namespace heft::game
