/*
 * Moves a World forward only on request: step, advance and tap all end in tick with the same frame
 * length, so results don't depend on machine speed.
 */
#include "tests/support/harness.h"

#include <nlohmann/json.hpp>

#include "engine/assets/json_file.h"
#include "engine/assets/scene_loader.h"

namespace heft::testing {

TestWorld::TestWorld(float frameSeconds) : world_(std::make_unique<World>()), frame_(frameSeconds) {}

TestWorld::~TestWorld() = default;

void TestWorld::step(int frames) {
  for (int i = 0; i < frames; ++i) world_->tick(frame_);
}

void TestWorld::advance(double seconds) {
  // The tiny slack absorbs rounding in the summed clock, which could otherwise cost an extra
  // frame.
  const double end = world_->time().realtimeSinceStartup + seconds - 1e-9;
  while (world_->time().realtimeSinceStartup < end) world_->tick(frame_);
}

void TestWorld::tap(Key k) {
  press(k);
  step();
  release(k);
}

bool TestWorld::loadScene(std::string_view text) {
  nlohmann::json j;
  lastError_.clear();
  if (!parseJsonFile(text, "test.json", j, lastError_)) return false;
  return buildSceneObjects(*world_, world_->activeScene(), j, "test.json", lastError_);
}

}  // namespace heft::testing
