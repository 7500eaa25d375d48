/*
 * Builds a world with three scenes, advances it one frame per tick and takes it apart again. A
 * tick turns the measured frame length into clamped unscaled and scaled deltas, then hands control
 * to the modules and to the list, invoke and routine runners, which work from the clock set here.
 * Destruction, the scene switch and list compaction come last, when no tick list is being walked.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world_entries.h"

// World: construction, teardown and the frame. The rest of World is in world_objects.cpp (creating,
// finding and destroying objects), world_lifecycle.cpp (activation, start and the tick lists),
// world_schedule.cpp (invokes and routines) and world_scenes.cpp (loading and switching scenes).

namespace heft {

World::World()
    : active_(std::make_unique<Scene>(*this, "untitled", -1, true)),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1, true)),
      store_(std::make_unique<Scene>(*this, "templates", -1, false)) {}

World::~World() {
  for (auto& e : routines_)
    if (e->root) e->root.destroy();
  routines_.clear();
  invokes_.clear();
  for (Scene* s : {active_.get(), persistent_.get(), store_.get()}) {
    while (!s->roots_.empty()) {
      GameObject* r = s->roots_.back().get();
      markTree(*r);
      destroyNow(*r);
    }
  }
  // The onDisable and onDestroy calls above may have queued more destroys or started routines, so
  // both are cleared again; the queues hold raw pointers.
  destroyQueue_.clear();
  destroyComponentQueue_.clear();
  for (auto& e : routines_)
    if (e->root) e->root.destroy();
  routines_.clear();
  modules_.clear();
}

// --- frame --------------------------------------------------------------------------------------

void World::tick(float unscaledSeconds) {
  inFrame_ = true;
  const float udt = std::clamp(unscaledSeconds, 0.f, time_.maxDeltaTime);
  time_.unscaledDeltaTime = udt;
  time_.realtimeSinceStartup += udt;
  const float sdt = udt * std::max(0.f, time_.timeScale);
  time_.deltaTime = sdt;
  time_.time += sdt;
  time_.scaledClock += sdt;

  for (auto& m : modules_) m->beginFrame(*this);
  runStarts();

  const float fixed = std::max(1e-4f, time_.fixedDeltaTime);
  accumulator_ += sdt;
  // Bounds the catch-up work: with maxDeltaTime 0.25 and fixed 0.125 at most 2 + 1 = 3 steps run.
  // A timeScale of 4 can put 1.0 in the accumulator; three steps leave 0.625, which the fmod below
  // cuts to 0.
  const int maxSteps = int(std::ceil(time_.maxDeltaTime / fixed)) + 1;
  for (int steps = 0; accumulator_ + kClockEpsilon >= fixed && steps < maxSteps; ++steps) {
    time_.inFixedStep = true;
    time_.deltaTime = fixed;
    runList(kFixedList);
    for (auto& m : modules_) m->physicsStep(*this, fixed);
    accumulator_ -= fixed;
  }
  // kClockEpsilon lets a step run slightly early, which can leave a tiny negative rest.
  if (accumulator_ < 0) accumulator_ = 0;
  if (accumulator_ > fixed) accumulator_ = std::fmod(accumulator_, double(fixed));  // dropped steps
  time_.inFixedStep = false;
  time_.deltaTime = sdt;
  time_.fixedAlpha = float(accumulator_ / fixed);

  runList(kUpdateList);
  runInvokes();
  runRoutines();
  for (auto& m : modules_) m->afterRoutines(*this);
  runList(kLateList);
  for (auto& m : modules_) m->render(*this);
  flushDestroyed();
  switchScene();
  compactLists();
  input_.endFrame();
  ++time_.frameCount;
  inFrame_ = false;
  for (auto& m : modules_) m->endFrame(*this);
}

}  // namespace heft
