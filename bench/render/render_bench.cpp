// Renderer frame times at 1280x720: the demo scene and 500 / 2,000 lit, shadow-casting objects.
// Each iteration is one whole frame with the GPU finished; the median and p99 of the frames are
// reported as counters (milliseconds). Needs a display or SDL_VIDEODRIVER=offscreen.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "bench/scenes/demo_scene.h"
#include "bench/scenes/render_bench.h"
#include "engine/render/render_module.h"
#include "engine/render/render_options.h"

namespace {

void frames(benchmark::State& state, int objects) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  heft::World world;
  heft::RenderSettings s;
  s.vsync = false;
  s.frameRateTarget = 0;
  std::string err;
  heft::RenderModule* m = heft::addRenderModule(world, s, err);
  if (!m) {
    state.SkipWithError(err.c_str());
    return;
  }
  if (objects < 0) heft::buildRenderDemo(world);
  else heft::buildRenderBenchScene(world, objects);
  for (int i = 0; i < 10; ++i) world.tick(1.f / 60);
  m->waitForGpu();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    world.tick(1.f / 60);
    m->waitForGpu();
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(t);
    ms.push_back(t * 1000);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
  state.counters["draw_calls"] = m->lastFrameStats().drawCalls;
}

void BM_DemoScene(benchmark::State& state) { frames(state, -1); }
void BM_LitShadowedObjects(benchmark::State& state) { frames(state, int(state.range(0))); }

BENCHMARK(BM_DemoScene)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LitShadowedObjects)->Arg(500)->Arg(2000)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
