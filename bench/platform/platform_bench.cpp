// Platform services: reading the term table, the ad network's idle frame, and a settings write.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/world.h"
#include "engine/io/settings_store.h"
#include "engine/platform/ads.h"
#include "engine/platform/csv.h"

namespace {

// A term table of N rows, a third of them quoted with commas and line breaks.
std::string makeTable(int rows) {
  std::string t = "Key,English,Chinese\n";
  for (int i = 0; i < rows; ++i) {
    t += "term_" + std::to_string(i) + ",";
    t += (i % 3 == 0) ? "\"Hello, \"\"world\"\"\nline two\"" : "Plain English text";
    t += ",中文文本，第" + std::to_string(i) + "条\n";
  }
  return t;
}

void BM_ParseTermTable(benchmark::State& state) {
  const std::string text = makeTable(int(state.range(0)));
  std::vector<heft::CsvRow> rows;
  std::string error;
  for (auto _ : state) {
    heft::parseCsv(text, rows, error);
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_ParseTermTable)->Arg(100)->Arg(2000);

// The ad network's per-frame update while a video is showing.
void BM_AdNetworkFrame(benchmark::State& state) {
  heft::World world;
  auto& ads = heft::Ads::of(world);
  heft::LocalAdNetwork::Settings s;
  s.videoSeconds = 1e9f;  // never ends during the run
  ads.setSdk(std::make_unique<heft::LocalAdNetwork>(s));
  ads.sdk().initialize(2);
  world.tick(0.016f);
  ads.sdk().showRewardedVideo("bench");
  world.tick(0.016f);
  world.time().unscaledDeltaTime = 0.016f;
  for (auto _ : state) ads.beginFrame(world);
}
BENCHMARK(BM_AdNetworkFrame);

// One settings change: serialise, write a temporary file, sync, rename.
void BM_SettingsWrite(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("heft-bench-settings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    heft::SettingsStore store(dir / "settings.json");
    for (int i = 0; i < 10; ++i) store.setInt("key" + std::to_string(i), i);
    int v = 0;
    for (auto _ : state) store.setInt("music", ++v & 1);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
