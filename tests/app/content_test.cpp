// Every data file the game ships loads: each template under assets/templates/ and each scene of the
// project's list builds without an error (the loader's message names the file, object and field).

#include <gtest/gtest.h>

#include <filesystem>

#include "app/register_types.h"
#include "engine/assets/asset_paths.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "tests/support/harness.h"

namespace heft::app {
namespace {
namespace fs = std::filesystem;

TEST(Content, EveryTemplateBuilds) {
  registerAllTypes();
  heft::testing::TestWorld tw;
  fs::path root = assets::path("templates");
  int checked = 0;
  if (fs::is_directory(root))
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      if (!e.is_regular_file() || e.path().extension() != ".json") continue;
      std::string name = fs::relative(e.path(), root).replace_extension().generic_string();
      SCOPED_TRACE(name);
      EXPECT_NE(Assets::of(tw.world()).loadTemplate(name), nullptr) << (tw.log().lines().empty() ? "" : tw.log().lines().back().text);
      ++checked;
    }
  SUCCEED() << checked << " templates";
}

TEST(Content, EverySceneOfTheProjectBuilds) {
  registerAllTypes();
  heft::testing::TestWorld tw;
  const auto& scenes = Assets::of(tw.world()).project().scenes;
  ASSERT_FALSE(scenes.empty()) << "project.json lists no scenes";
  tw->setSceneSource(std::make_unique<FileSceneSource>(scenes));
  for (int i = 0; i < int(scenes.size()); ++i) {
    std::string error;
    EXPECT_TRUE(tw->loadSceneNow(i, &error)) << error;
    tw.step();
  }
}

}  // namespace
}  // namespace heft::app
