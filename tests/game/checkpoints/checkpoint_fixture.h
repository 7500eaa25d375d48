#pragma once
// A small play scene for the checkpoint tests: "GameManager" with the save store (on a fresh data
// directory), the weapon presenter, the game state controller, the panel controller, the overlays,
// the steering and the revival; the purchase, death and revival panels; campfires copied from the
// real template; and a box weapon on layer 10 that the tests drop onto things.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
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
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"
#include "engine/ui/slider.h"
#include "game/checkpoints/buy_revive_point.h"
#include "game/checkpoints/death_revival.h"
#include "game/checkpoints/revive_point.h"
#include "game/flow/game_state_manager.h"
#include "game/register_game.h"
#include "game/save/new_save_manager.h"
#include "game/sword/cb_game_controller.h"
#include "game/sword/sword_manager.h"
#include "game/ui/overlays.h"
#include "game/ui/ui_control.h"
#include "tests/support/game_setup.h"
#include "tests/support/harness.h"

namespace heft::game {

class CheckpointFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    test::registerGameTestTypes();
    dir = dirs_.path();
    tw->time().fixedDeltaTime = 0.02f;
    PhysicsWorld::of(tw.world());
    TweenModule::of(tw.world());

    manager = tw->createObject("GameManager");
    nsm = manager->addComponent<newSaveManager>();
    sm = manager->addComponent<swordManager>();
    sm->nsm = Ref<newSaveManager>(nsm);
    // Only the presenter's play flag and weapon are used here: its own frame work stays off.
    sm->setEnabled(false);
    gsm = manager->addComponent<gameStateManager>();
    // Its operations are called as the game calls them; its start (the main menu) is not run.
    gsm->setEnabled(false);
    gsm->nsm = Ref<newSaveManager>(nsm);
    gsm->sm = Ref<swordManager>(sm);
    uic = manager->addComponent<uiControl>();
    spui = manager->addComponent<specialUI>();
    gsm->uicon = Ref<uiControl>(uic);
    gsm->spui = Ref<specialUI>(spui);
    steer = manager->addComponent<CBGameController>();
    steer->sm = Ref<swordManager>(sm);
    rv = manager->addComponent<revive>();
    rv->control = Ref<CBGameController>(steer);

    playui = panelObject("playui", true);
    buyPanel = panelObject("buyRevivePoint", false);
    buy = buyPanel->addComponent<buyRevivePoint>();
    buy->price = 50;
    GameObject* pay = tw->createObject("buyButton", buyPanel);
    pay->addComponent<RectTransform>();
    buy->buyImage = Ref<Image>(pay->addComponent<Image>());
    pay->addComponent<Button>();
    buy->buyButton = Ref<GameObject>(pay);
    deadPanel = panelObject("dead", false);
    revivePanel = panelObject("revive", false);
    GameObject* track = tw->createObject("slider", revivePanel);
    track->addComponent<RectTransform>();
    slider = track->addComponent<Slider>();
    slider->maxValue = 9.99f;
    rv->slider = Ref<Slider>(slider);
    uic->playui = Ref<GameObject>(playui);
    uic->buyrevivep = Ref<GameObject>(buyPanel);
    uic->dead = Ref<GameObject>(deadPanel);
    uic->revive = Ref<GameObject>(revivePanel);
    spui->dead = Ref<GameObject>(deadPanel);
  }

  GameObject* panelObject(const std::string& name, bool active) {
    GameObject* g = tw->createObject(name);
    g->addComponent<RectTransform>();
    g->addComponent<CanvasGroup>()->alpha = active ? 1.f : 0.f;
    g->setActive(active);
    return g;
  }

  /// A copy of the real campfire named revive<level>_<index>, standing at `at`.
  GameObject* campfire(int level, int index, Vec3 at) {
    GameObject* tpl = Assets::of(tw.world()).loadTemplate("props/campfire");
    EXPECT_NE(tpl, nullptr);
    if (!tpl) return nullptr;
    GameObject* g = instantiate(*tpl);
    g->setName("revive" + std::to_string(level) + "_" + std::to_string(index));
    g->transform()->setPosition(at);
    pointOf(g)->reviveIndex = index;
    return g;
  }
  static revivePoint* pointOf(GameObject* fire) { return fire->findChild("point")->getComponent<revivePoint>(); }
  static std::string materialOf(GameObject* fire, const char* part) {
    return fire->findChild(part)->getComponent<MeshRenderer>()->materialRef().name;
  }

  /// A box weapon on layer 10 (with a part, also on 10), in play.
  GameObject* makeWeapon(Vec3 at) {
    weapon = tw->createObject("weapon");
    weapon->setLayer(kWeaponLayer);
    weapon->transform()->setPosition(at);
    body = weapon->addComponent<Rigidbody>();
    body->setMass(1);
    weapon->addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    GameObject* part = tw->createObject("blade", weapon);
    part->setLayer(kWeaponLayer);
    part->transform()->setLocalPosition({0, 0.5f, 0});
    sm->playingsword = Ref<GameObject>(weapon);
    sm->playing = true;
    return weapon;
  }

  /// Puts the weapon at rest at `at` and steps until `done` or `frames` frames have run.
  template <class F>
  bool dropWeaponAt(Vec3 at, F done, int frames = 120) {
    weapon->transform()->setPosition(at);
    body->setVelocity(Vec3(0));
    body->setAngularVelocity(Vec3(0));
    for (int i = 0; i < frames; ++i) {
      tw.step();
      if (done()) return true;
    }
    return false;
  }

  std::string saveFileBytes() const {
    std::ifstream in(newSaveManager::savePath(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  test::GameDirs dirs_;  // this test's save and settings
  std::filesystem::path dir;
  testing::TestWorld tw{0.02f};
  GameObject* manager = nullptr;
  newSaveManager* nsm = nullptr;
  swordManager* sm = nullptr;
  gameStateManager* gsm = nullptr;
  uiControl* uic = nullptr;
  specialUI* spui = nullptr;
  CBGameController* steer = nullptr;
  revive* rv = nullptr;
  GameObject *playui = nullptr, *buyPanel = nullptr, *deadPanel = nullptr, *revivePanel = nullptr;
  buyRevivePoint* buy = nullptr;
  Slider* slider = nullptr;
  GameObject* weapon = nullptr;
  Rigidbody* body = nullptr;
};

}  // namespace heft::game
