#pragma once
// A small physics world for the level-object tests: one physics step per frame (frames of 0.02 s),
// the shipped templates copied from assets/templates/level_objects/, a box weapon on layer 10 whose
// second collider sits on a child part (as our weapons' colliders do), and "GameManager" with the
// presenter and the revival so that death zones can kill.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween_module.h"
#include "game/checkpoints/death_revival.h"
#include "game/sword/sword_manager.h"
#include "tests/support/game_setup.h"
#include "tests/support/harness.h"

namespace heft::game {

class LevelObjectFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  void SetUp() override {
    test::registerGameTestTypes();
    tw.setFrameSeconds(kStep);
    tw->time().fixedDeltaTime = kStep;
    PhysicsWorld::of(tw.world());
    TweenModule::of(tw.world());
    GameObject* manager = tw->createObject("GameManager");
    sm = manager->addComponent<swordManager>();
    sm->setEnabled(false);
    manager->addComponent<revive>();
  }

  /// A copy of a shipped level-object template, its root at `at`.
  GameObject* place(const std::string& name, Vec3 at = Vec3(0)) {
    GameObject* tpl = Assets::of(tw.world()).loadTemplate("level_objects/" + name);
    EXPECT_NE(tpl, nullptr) << name;
    if (!tpl) return nullptr;
    GameObject* g = instantiate(*tpl);
    g->transform()->setPosition(at);
    return g;
  }

  /// A 1 × 0.5 × 0.5 box weapon of `mass` on layer 10, with a second box on a child part, in play.
  GameObject* makeWeapon(Vec3 at, float mass = 1, bool gravity = true) {
    weapon = tw->createObject("weapon");
    weapon->setLayer(10);
    weapon->transform()->setPosition(at);
    body = weapon->addComponent<Rigidbody>();
    body->setMass(mass);
    body->setUseGravity(gravity);
    weapon->addComponent<BoxCollider>()->setSize({1, 0.5f, 0.5f});
    GameObject* part = tw->createObject("tip", weapon);
    part->setLayer(10);
    part->transform()->setLocalPosition({0.75f, 0, 0});
    part->addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    sm->playingsword = Ref<GameObject>(weapon);
    sm->playing = true;
    return weapon;
  }

  /// A static floor box whose top is at `top`.
  GameObject* floor(float top, Vec3 size = {20, 1, 20}, Vec3 at = Vec3(0)) {
    GameObject* g = tw->createObject("floor");
    g->transform()->setPosition(at + Vec3(0, top - size.y / 2, 0));
    g->addComponent<BoxCollider>()->setSize(size);
    return g;
  }

  /// Steps frames until `done` holds; returns the frames run, or -1 if `limit` ran out.
  template <class F>
  int stepUntil(F done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      tw.step();
      if (done()) return i;
    }
    return -1;
  }

  testing::TestWorld tw;
  test::GameDirs dirs_;
  swordManager* sm = nullptr;
  GameObject* weapon = nullptr;
  Rigidbody* body = nullptr;
};

}  // namespace heft::game
