// libFuzzer target for scene and template files: see scene_file_check.h for what is checked.
// The templates the inputs may name are in tests/fuzz/scene_assets (a plain one, one nested in
// another, one that includes itself and two that include each other).

#include <cstdint>
#include <cstdlib>

#include "engine/assets/asset_paths.h"
#include "engine/core/log.h"
#include "tests/fuzz/scene_file_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  heft::fuzz::registerFuzzTypes();
  heft::log::setConsoleEnabled(false);
  const char* root = std::getenv("HEFT_FUZZ_SCENE_ASSETS");
  heft::assets::setRoot(root ? root : "tests/fuzz/scene_assets");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  heft::fuzz::checkSceneFile(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
