#pragma once
// The shipped game scene (scene 1 of assets/project.json) loaded into a test world, with the save
// and preferences in a fresh directory of the test's own. Tests of what the player finds in the
// real scene derive from it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/register_types.h"
#include "app/script.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "tests/support/game_setup.h"
#include "tests/support/harness.h"

namespace heft::test {

class ShippedSceneTest : public ::testing::Test {
 public:
  /// Loads the game scene; nothing has run yet (a derived SetUp steps when it is ready).
  void SetUp() override {
    app::registerAllTypes();
    const auto& scenes = Assets::of(tw.world()).project().scenes;
    ASSERT_GT(scenes.size(), 1u);
    tw->setSceneSource(std::make_unique<FileSceneSource>(scenes));
    std::string error;
    ASSERT_TRUE(tw->loadSceneNow(1, &error)) << error;
  }

  /// The object at a path of the scene (inactive ones included: panels are closed until opened);
  /// a test failure names a path that is missing.
  GameObject* at(const std::string& path) {
    GameObject* g = app::findForScript(tw.world(), path);
    if (!g) ADD_FAILURE() << "no " << path;
    return g;
  }
  /// The component of type T on "GameManager", or nullptr.
  template <class T>
  T* manager() {
    GameObject* g = tw->find("GameManager");
    return g ? g->getComponent<T>() : nullptr;
  }

  GameDirs dirs;  // this test's save and preferences (set before the world reads either)
  heft::testing::TestWorld tw;
};

}  // namespace heft::test
