#pragma once
// A fresh world for the menu's components: types registered, the save store on a fresh data
// directory, the settings on a fresh config directory, and a canvas for interface objects.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/io/storage.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"
#include "engine/ui/ui_module.h"
#include "game/register_game.h"
#include "game/save/new_save_manager.h"
#include "tests/support/game_setup.h"
#include "tests/support/harness.h"

namespace heft::game {

class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    test::registerGameTestTypes();
    dir = dirs_.path();
    TweenModule::of(tw.world());
    UiModule::of(tw.world());
    canvas = tw->createObject("canvas");
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>()->stretchToParent();
  }

  /// An interface object under the canvas (or `parent`) of the given size.
  GameObject* uiObject(const char* name, Vec2 size, GameObject* parent = nullptr) {
    GameObject* g = tw->createObject(name);
    g->transform()->setParent((parent ? parent : canvas)->transform(), false);
    g->addComponent<RectTransform>()->sizeDelta = size;
    return g;
  }

  newSaveManager* saveStore() {
    if (!nsm) nsm = tw->createObject("GameManager")->addComponent<newSaveManager>();
    return nsm;
  }

  test::GameDirs dirs_;  // this test's save and settings
  std::filesystem::path dir;
  testing::TestWorld tw{0.02f};
  GameObject* canvas = nullptr;
  newSaveManager* nsm = nullptr;
};

}  // namespace heft::game
