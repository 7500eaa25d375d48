// Cost of the audio module's frame work: advancing every playing source's clock.

#include <benchmark/benchmark.h>

#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace {

// N looping sources with no output: the per-frame bookkeeping alone.
void BM_AdvancePlayingSources(benchmark::State& state) {
  heft::World world;
  heft::AudioSettings silent;
  silent.output = false;
  auto& audio = world.addModule<heft::AudioModule>(silent);
  auto clip = audio.clip("turn_whoosh");
  if (!clip) {
    state.SkipWithError("generated clip turn_whoosh not found");
    return;
  }
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = world.createObject("s")->addComponent<heft::AudioSource>();
    s->setClip(clip);
    s->setLoop(true);
    s->play();
  }
  for (auto _ : state) audio.beginFrame(world);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AdvancePlayingSources)->Arg(8)->Arg(64)->Arg(512);

// Starting a short sound on the mixer (dummy device): what a collision or click costs.
void BM_PlayOneShot(benchmark::State& state) {
  heft::World world;
  auto& audio = world.addModule<heft::AudioModule>();
  if (!audio.hasOutput()) {
    state.SkipWithError("no mixer (set SDL_AUDIODRIVER=dummy)");
    return;
  }
  auto* s = world.createObject("s")->addComponent<heft::AudioSource>();
  s->setClip(audio.clip("collision_thud"));
  for (auto _ : state) s->play();
}
BENCHMARK(BM_PlayOneShot);

}  // namespace
