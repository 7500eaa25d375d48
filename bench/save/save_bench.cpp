// Cost of the save record: encoding, decoding, and a full write-through as a coin pick-up does it
// (encode + atomic write: temporary file, fsync, rename, directory fsync). Each benchmark also
// reports the median and 99th percentile of single operations (median_us, p99_us).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/core/world.h"
#include "engine/io/storage.h"
#include "game/save/new_save_manager.h"
#include "game/save/save_format.h"

namespace {

using namespace heft;
using Clock = std::chrono::steady_clock;

game::newSave busyRecord() {
  game::newSave s = game::makeNewSave();
  s.coin = 123456;
  for (int l = 0; l < 12; ++l) {
    s.reviveInLevel[size_t(l)] = l % 5;
    for (int p = 0; p < 5; ++p) s.levelsaves.set(l, p, (l + p) % 2 == 0);
  }
  return s;
}

// Times each call of `op` on its own and reports the median and the 99th percentile.
template <class Op>
void timed(benchmark::State& state, Op op) {
  std::vector<double> us;
  us.reserve(1 << 16);
  for (auto _ : state) {
    auto t0 = Clock::now();
    op();
    auto t1 = Clock::now();
    if (us.size() < us.capacity()) us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  std::sort(us.begin(), us.end());
  if (!us.empty()) {
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  }
}

void BM_EncodeNewSave(benchmark::State& state) {
  game::newSave s = busyRecord();
  timed(state, [&] { benchmark::DoNotOptimize(game::encodeNewSave(s)); });
}
BENCHMARK(BM_EncodeNewSave);

void BM_DecodeNewSave(benchmark::State& state) {
  std::vector<uint8_t> bytes = game::encodeNewSave(busyRecord());
  timed(state, [&] {
    game::newSave out;
    std::string error;
    benchmark::DoNotOptimize(game::decodeNewSaveFile(bytes, out, error));
  });
}
BENCHMARK(BM_DecodeNewSave);

// What a coin pick-up costs the frame: addCoin writes the whole record through.
void BM_WriteThroughAddCoin(benchmark::State& state) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "heft-save-bench-XXXXXX").string();
  std::filesystem::path dir = ::mkdtemp(tmpl.data());
  storage::setDataDir(dir);
  {
    World world;
    auto* store = world.createObject("GameManager")->addComponent<game::newSaveManager>();
    store->nowsave = busyRecord();
    timed(state, [&] { store->addCoin(1); });
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteThroughAddCoin)->Unit(benchmark::kMicrosecond);

}  // namespace
