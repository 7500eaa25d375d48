// Cost of one tween step: N transforms each moving, plus N value tweens on a component.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/tween/tweens.h"

using namespace heft;

namespace {
// A bare component with one float, used as the target of the value tweens.
class Dial : public Component {
 public:
  float value = 0;
};

void BM_TweenStepTransforms(benchmark::State& state) {
  World world;
  TweenModule& tw = TweenModule::of(world);
  const int n = int(state.range(0));
  for (int i = 0; i < n; ++i) {
    GameObject* g = world.createObject("t");
    // A duration of 1e9 seconds keeps the tweens from finishing during the run, so each step
    // advances all n.
    tween::move(*g->transform(), Vec3(float(i), 1, 2), 1e9f).setEase(Ease::InOutSine);
  }
  // Calls the tween module directly rather than world.tick, which leaves the rest of the frame out
  // of the figure.
  for (auto _ : state) tw.advance(1 / 60.f, 1 / 60.f);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenStepTransforms)->Arg(100)->Arg(1000)->Arg(10000);

void BM_TweenStepValues(benchmark::State& state) {
  World world;
  TweenModule& tw = TweenModule::of(world);
  const int n = int(state.range(0));
  GameObject* g = world.createObject("dials");
  for (int i = 0; i < n; ++i) {
    Dial* d = g->addComponent<Dial>();
    // The lambdas keep the raw pointer d, so each Dial must stay at its address while more are
    // added to the same object.
    tween::value<float>(*d, [d] { return d->value; }, [d](const float& v) { d->value = v; }, 1.f, 1e9f);
  }
  for (auto _ : state) tw.advance(1 / 60.f, 1 / 60.f);
  // Counts one item per tween and step: 500 iterations of 1000 tweens are 500,000 items.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenStepValues)->Arg(1000);
}  // namespace
