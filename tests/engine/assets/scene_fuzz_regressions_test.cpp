// The scene-file fuzz target's seeds and finds, replayed without the fuzzer: each must build or
// fail with a message (tests/fuzz/scene_file_check.h), never crash or hang.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/asset_paths.h"
#include "engine/core/log.h"
#include "tests/fuzz/scene_file_check.h"

namespace heft::testing {
namespace {

TEST(SceneFuzzRegressions, SeedsAndFindsBuildOrFailCleanly) {
  fuzz::registerFuzzTypes();
  const std::filesystem::path previous = assets::root();
  assets::setRoot(HEFT_FUZZ_SCENE_ASSETS);
  LogCapture quiet;
  int files = 0;
  for (const char* dir : {HEFT_FUZZ_SCENE_SEEDS, HEFT_FUZZ_SCENE_REGRESSIONS}) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
      SCOPED_TRACE(entry.path().string());
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      fuzz::checkSceneFile(text);
      ++files;
    }
  }
  EXPECT_GT(files, 1);
  assets::setRoot(previous);
}

}  // namespace
}  // namespace heft::testing
