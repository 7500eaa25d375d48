// Cost of one frame of the world's loop: empty, with 10,000 idle components, and with 10,000
// components that override update with an empty body.

#include <benchmark/benchmark.h>

#include "engine/core/world.h"

namespace {

using namespace heft;

class Idle : public Behaviour {};

class EmptyUpdate : public Behaviour {
 public:
  void update() override { benchmark::ClobberMemory(); }
};

void BM_EmptyFrame(benchmark::State& state) {
  World w;
  for (auto _ : state) w.tick(1.f / 60.f);
}
BENCHMARK(BM_EmptyFrame);

template <class C>
void BM_FrameWith10k(benchmark::State& state) {
  World w;
  for (int i = 0; i < 100; ++i) {
    GameObject* g = w.createObject("holder");
    for (int k = 0; k < 100; ++k) g->addComponent<C>();
  }
  w.tick(1.f / 60.f);  // starts
  for (auto _ : state) w.tick(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10k<Idle>)->Name("BM_FrameWith10kIdleComponents");
BENCHMARK(BM_FrameWith10k<EmptyUpdate>)->Name("BM_FrameWith10kEmptyUpdates");

}  // namespace
