// Frame cost of the rewards' interface: the coin counters, the star total, a level list's 36 star
// icons and the level-passed stars, idle; and of a flight of five coins. Each also reports the
// heap allocations per frame (allocs_per_frame), which should be 0 once everything has started.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <unistd.h>

#include "bench/support/counting_allocator.h"
#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/io/storage.h"
#include "engine/physics/register.h"
#include "engine/render/register.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "game/register_game.h"
#include "game/rewards/coin_counter.h"
#include "game/rewards/coin_effect.h"
#include "game/rewards/star_display.h"
#include "game/save/new_save_manager.h"


namespace {

using namespace heft;
using namespace heft::game;

// The world that all three benchmarks build: a save manager first, then a canvas whose children
// are the elements under test. The data directory is set before the save manager is added, so the
// manager works in the bench's own directory from the start. nsm and canvas point at things that
// belong to world, so they must not be used after it is gone.
struct RewardsWorld {
  World world;
  newSaveManager* nsm = nullptr;
  GameObject* canvas = nullptr;

  RewardsWorld() {
    // Google Benchmark may call a benchmark function several times to settle its iteration count,
    // so many of these worlds are built in one process. The static flag limits type registration
    // to the first.
    static bool registered = false;
    if (!registered) {
      registerPhysicsTypes();
      registerRenderTypes();
      registerUiTypes();
      registerGameTypes();
      registered = true;
    }
    // The process id in the name keeps two bench processes running at once from sharing a save
    // directory.
    auto dir = std::filesystem::temp_directory_path() / ("heft-rewards-bench-" + std::to_string(::getpid()));
    storage::setDataDir(dir);
    TweenModule::of(world);
    UiModule::of(world);
    nsm = world.createObject("GameManager")->addComponent<newSaveManager>();
    nsm->getstar(0, 1);
    canvas = world.createObject("ui");
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>();
  }
  GameObject* element(const std::string& name) {
    GameObject* g = world.createObject(name, canvas);
    g->addComponent<RectTransform>();
    return g;
  }
};

// Read `before` right ahead of the timed loop and call this right after it, since whatever is
// allocated in between is charged to the frames. 30 allocations over 1000 iterations report 0.03;
// the lower bound of 1 keeps the division defined.
void reportAllocations(benchmark::State& state, long before) {
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(bench::allocationCount() - before) / double(std::max<int64_t>(1, state.iterations())));
}

// The same canvas without the rewards' components, for comparison.
void BM_BareInterface(benchmark::State& state) {
  RewardsWorld w;
  // 41 matches the 4 counters, 1 total and 12 * 3 = 36 icons of the idle benchmark. Its passStar
  // object and the three stars that it refers to have no counterpart here.
  for (int i = 0; i < 41; ++i) w.element("element")->addComponent<Image>();
  for (int i = 0; i < 120; ++i) w.world.tick(1.f / 60.f);
  long before = bench::allocationCount();
  for (auto _ : state) w.world.tick(1.f / 60.f);
  reportAllocations(state, before);
}
BENCHMARK(BM_BareInterface);

void BM_IdleRewardsInterface(benchmark::State& state) {
  RewardsWorld w;
  for (int i = 0; i < 4; ++i) {
    GameObject* c = w.element("coins");
    c->addComponent<Text>();
    c->addComponent<showcoin>()->nsm = Ref<newSaveManager>(w.nsm);
  }
  GameObject* total = w.element("stars");
  total->addComponent<Text>();
  total->addComponent<starAccount>();
  for (int l = 0; l < 12; ++l)
    for (int s = 0; s < 3; ++s) {
      GameObject* icon = w.element("icon");
      icon->addComponent<Image>();
      auto* sign = icon->addComponent<starSign>();
      sign->level = l, sign->index = s;
    }
  GameObject* pass = w.element("passStar");
  auto* show = pass->addComponent<passStarShow>();
  show->star1 = Ref<GameObject>(w.element("s1"));
  show->star2 = Ref<GameObject>(w.element("s2"));
  show->star3 = Ref<GameObject>(w.element("s3"));
  for (int i = 0; i < 120; ++i) w.world.tick(1.f / 60.f);  // starts, first fades done
  // Read only after the 120 warm-up frames, two seconds of game time, so that one-off allocations
  // stay out of the per-frame figure.
  long before = bench::allocationCount();
  for (auto _ : state) w.world.tick(1.f / 60.f);
  reportAllocations(state, before);
}
BENCHMARK(BM_IdleRewardsInterface);

void BM_CoinFlightFrame(benchmark::State& state) {
  RewardsWorld w;
  std::string err;
  // Registers the coin's template from text, so that it needs no asset file. The name given here
  // has to match effect->flycoin.name below.
  Assets::of(w.world).addTemplateFromText("flycoin", R"({"object": {"name": "flycoin", "components": [
    {"type": "RectTransform", "fields": {"sizeDelta": [64, 64]}}, {"type": "Image"}, {"type": "coinfly"}]}})", err);
  GameObject* fx = w.element("coinEffect");
  auto* effect = fx->addComponent<coinEffect>();
  effect->flycoin.name = "flycoin";
  effect->target = Ref<GameObject>(w.element("target"));
  effect->flycoinfather = Ref<GameObject>(w.element("origin"));
  GameObject* from = w.element("AD");
  from->getComponent<RectTransform>()->anchoredPosition = {700, -400};
  GameObject* to = w.element("counter");
  to->getComponent<RectTransform>()->anchoredPosition = {-700, 400};
  effect->passAD = Ref<GameObject>(from);
  effect->coinui4 = Ref<GameObject>(to);
  // One frame for the effect itself to start before the loop calls passadfly on it.
  w.world.tick(1.f / 60.f);
  long frames = 0, flights = 0, allocations = 0, flying = 0;
  for (auto _ : state) {
    state.PauseTiming();
    long before = 0;
    // A new flight is launched only when no coin of the previous one is left. The launch and its
    // first tick run with the timer paused and before the count is read, so they enter neither the
    // frame time nor the allocations.
    if (w.world.findFirst<coinfly>() == nullptr) {
      effect->passadfly();
      w.world.tick(1.f / 60.f);  // the coins start
      ++flights;
    }
    before = bench::allocationCount();
    state.ResumeTiming();
    w.world.tick(1.f / 60.f);
    state.PauseTiming();
    long made = bench::allocationCount() - before;
    // Frames in which a coin arrives free it; count only those in which all five fly on.
    if (w.world.findAll<coinfly>().size() == 5) {
      allocations += made;
      ++flying;
    }
    ++frames;
    state.ResumeTiming();
  }
  // The launching tick is not in `frames`, and the end of the loop may cut the last flight short.
  // 300 timed frames over 4 flights give 75.
  state.counters["frames_per_flight"] = flights ? double(frames) / double(flights) : 0;
  state.counters["allocs_per_frame"] = double(allocations) / double(std::max<long>(1, flying));
}
BENCHMARK(BM_CoinFlightFrame);

}  // namespace
