// One frame of a level-object sandbox (assets/scenes/sandbox/*.json) with the weapon steered by a
// fixed pattern (A for half a second, nothing, D, nothing: a 2 s cycle), frames of 1/60 s.
// Each repetition is one frame of the same running world, so Google Benchmark's median and p99
// aggregates are those of single frames; allocs_per_frame counts heap allocations in the frame.
// The drawn case renders offscreen (SDL_VIDEODRIVER=offscreen) at 1280x720.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/register_types.h"
#include "bench/support/counting_allocator.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_module.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/world.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_module.h"
#include "engine/io/storage.h"
#include "engine/render/render_options.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/ui_module.h"


namespace {

using namespace heft;

const char* const kSandboxes[] = {"sandbox/hazards", "sandbox/water", "sandbox/platforms", "sandbox/creatures"};
constexpr float kFrame = 1.f / 60;
constexpr int kWarmFrames = 120;

/// A sandbox scene running in its own world, kept across repetitions.
struct Sandbox {
  std::unique_ptr<World> world;
  RenderModule* render = nullptr;
  long frame = 0;
  std::string error;

  Sandbox(const std::string& scene, bool draw) {
    app::registerAllTypes();
    world = std::make_unique<World>();
    world->setLoadsFinishInTheirFrame(true);
    const ProjectSettings& project = Assets::of(*world).project();
    world->time().fixedDeltaTime = project.fixedDeltaTime;
    world->time().maxDeltaTime = project.maxDeltaTime;
    PhysicsWorld::of(*world).configure(physicsSettingsFrom(project));
    // As a headless game is put together: a renderer (drawing offscreen, or none), the interface,
    // tweens and a silent mixer; the save in a scratch directory.
    storage::setDataDir(std::filesystem::temp_directory_path() / ("heft-sandbox-bench-" + std::to_string(::getpid())));
    RenderSettings s;
    s.headless = !draw;
    s.vsync = false;
    s.frameRateTarget = 0;
    if (draw) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    render = addRenderModule(*world, s, error);
    if (!render) return;
    if (!draw) render = nullptr;
    AudioSettings audio;
    audio.output = false;
    world->addModule<AudioModule>(audio);
    UiModule::of(*world);
    TweenModule::of(*world);
    world->setSceneSource(std::make_unique<FileSceneSource>(std::vector<std::string>{scene}));
    if (!world->loadSceneNow(0, &error)) return;
    for (int i = 0; i < kWarmFrames; ++i) step();
  }

  /// One frame, the keys pressed or released as the pattern says.
  void step() {
    const long phase = frame++ % 120;
    Input& in = world->input();
    if (phase == 0) in.pressKey(Key::A);
    if (phase == 30) in.releaseKey(Key::A);
    if (phase == 60) in.pressKey(Key::D);
    if (phase == 90) in.releaseKey(Key::D);
    world->tick(kFrame);
    if (render) render->waitForGpu();
  }
};

// The sandboxes made so far; emptied before the program ends, while the engine's own statics
// (the handle table every object lives in) still exist.
std::map<std::pair<int, bool>, std::unique_ptr<Sandbox>>& madeSandboxes() {
  static std::map<std::pair<int, bool>, std::unique_ptr<Sandbox>> made;
  return made;
}

Sandbox& sandbox(int index, bool draw) {
  auto& s = madeSandboxes()[{index, draw}];
  if (!s) s = std::make_unique<Sandbox>(kSandboxes[index], draw);
  return *s;
}

void frame(benchmark::State& state, bool draw) {
  Sandbox& s = sandbox(int(state.range(0)), draw);
  state.SetLabel(kSandboxes[state.range(0)]);
  if (!s.error.empty()) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  long allocations = 0;
  for (auto _ : state) {
    const long before = bench::allocationCount();
    s.step();
    allocations += bench::allocationCount() - before;
  }
  state.counters["allocs_per_frame"] = double(allocations) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void BM_SandboxFrame(benchmark::State& state) { frame(state, false); }
void BM_SandboxFrameDrawn(benchmark::State& state) { frame(state, true); }

double p99(const std::vector<double>& v) {
  std::vector<double> s = v;
  std::sort(s.begin(), s.end());
  return s.empty() ? 0 : s[std::min(s.size() - 1, size_t(double(s.size()) * 0.99))];
}

// One frame per repetition: the aggregates are over frames.
void frames(benchmark::internal::Benchmark* b, int repetitions) {
  b->DenseRange(0, 3)->Iterations(1)->Repetitions(repetitions)->ReportAggregatesOnly(true)
      ->ComputeStatistics("p99", p99)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SandboxFrame)->Apply([](benchmark::internal::Benchmark* b) { frames(b, 1200); });
BENCHMARK(BM_SandboxFrameDrawn)->Apply([](benchmark::internal::Benchmark* b) { frames(b, 300); });

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  madeSandboxes().clear();
  benchmark::Shutdown();
  return 0;
}
