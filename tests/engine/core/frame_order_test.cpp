// The order of one frame, as engine/core/world.h writes it: module input, fixed steps (every
// fixedUpdate, then the physics step), update, due invokes, then due routines, tweens, lateUpdate,
// render, destruction, the present. Everything recorded in a single frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/world.h"
#include "engine/tween/tween_module.h"
#include "engine/tween/tweens.h"

namespace heft::test {
namespace {

std::vector<std::string>& frameLog() {
  static std::vector<std::string> log;
  return log;
}

// Records each engine hook a module gets.
class HookModule : public Module {
 public:
  void beginFrame(World&) override { frameLog().push_back("input"); }
  void physicsStep(World&, float) override { frameLog().push_back("physics step"); }
  void render(World&) override { frameLog().push_back("render"); }
  void endFrame(World&) override { frameLog().push_back("present"); }
};

// Records each callback a behaviour gets; in its second frame an invoke, a routine and a tween it
// started come due, and it destroys itself at lateUpdate.
class FrameProbe : public Behaviour {
 public:
  int frames = 0;
  void start() override {
    invoke("invoked", 0.01f);  // due in the next frame
    startRoutine(nextFrameThenLog());
    // A tween takes its first step in the next frame: it ends there.
    tween::moveX(*transform(), 1.f, 0.015f).onComplete([] { frameLog().push_back("tween"); });
  }
  void fixedUpdate() override { frameLog().push_back("fixedUpdate"); }
  void update() override {
    frameLog().push_back("update");
    ++frames;
  }
  void lateUpdate() override {
    frameLog().push_back("lateUpdate");
    if (frames == 2) world().destroy(gameObject());
  }
  void onDestroy() override { frameLog().push_back("destroy"); }
  void invoked() { frameLog().push_back("invoke"); }
  Routine nextFrameThenLog() {
    co_await nextFrame();
    frameLog().push_back("routine");
  }
};

TEST(FrameOrder, OneFrameRunsItsStepsInTheWrittenOrder) {
  static const bool registered = [] {
    TypeBuilder<FrameProbe>("FrameProbe").method("invoked", &FrameProbe::invoked);
    return true;
  }();
  (void)registered;
  World world;
  world.time().fixedDeltaTime = 0.02f;
  world.addModule<HookModule>();
  TweenModule::of(world);
  world.createObject("probe")->addComponent<FrameProbe>();
  world.tick(0.02f);  // the probe starts: its invoke and routine become due in the next frame
  frameLog().clear();
  world.tick(0.02f);  // exactly one fixed step
  const std::vector<std::string> expected = {"input",  "fixedUpdate", "physics step", "update", "invoke", "routine",
                                             "tween",  "lateUpdate",  "render",       "destroy", "present"};
  EXPECT_EQ(frameLog(), expected);
}

}  // namespace
}  // namespace heft::test
