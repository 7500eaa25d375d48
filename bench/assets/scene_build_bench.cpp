// Building a scene file with many root objects (each with one child): the cost per object should
// stay flat as the count grows, from 10,000 to 300,000 roots.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/assets/scene_loader.h"
#include "engine/core/world.h"

namespace {

using namespace heft;

void BM_BuildManyRoots(benchmark::State& state) {
  const int roots = int(state.range(0));
  nlohmann::json objects = nlohmann::json::array();
  for (int i = 0; i < roots; ++i)
    objects.push_back({{"name", "root" + std::to_string(i)}, {"children", {{{"name", "child"}}}}});
  const nlohmann::json file = {{"objects", std::move(objects)}};
  for (auto _ : state) {
    World w;
    std::string error;
    if (!buildSceneObjects(w, w.activeScene(), file, "bench.json", error)) state.SkipWithError(error.c_str());
    w.tick(1.f / 60.f);  // the first frame starts every object
  }  // and the world tears them down
  state.SetItemsProcessed(state.iterations() * roots);
}
BENCHMARK(BM_BuildManyRoots)->Arg(10000)->Arg(30000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A file that fails on its last root: every object built before is taken down again.
void BM_FailedBuildOfManyRoots(benchmark::State& state) {
  const int roots = int(state.range(0));
  nlohmann::json objects = nlohmann::json::array();
  for (int i = 0; i < roots; ++i) objects.push_back({{"name", "root" + std::to_string(i)}});
  objects.push_back({{"name", "bad"}, {"layer", 99}});
  const nlohmann::json file = {{"objects", std::move(objects)}};
  for (auto _ : state) {
    World w;
    std::string error;
    if (buildSceneObjects(w, w.activeScene(), file, "bench.json", error)) state.SkipWithError("the bad root loaded");
  }
  state.SetItemsProcessed(state.iterations() * roots);
}
BENCHMARK(BM_FailedBuildOfManyRoots)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
