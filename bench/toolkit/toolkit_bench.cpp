// Costs of the toolkit pieces that run often: the message center's dispatch (by listener count,
// and with a listener removing itself mid-dispatch), a pool's push and pop, and the CSV and JSON
// helpers on tables of 10 to 1,000 rows. Counters: allocations per operation.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/counting_allocator.h"
#include "engine/core/world.h"
#include "game/toolkit/helpers/analysis_csv.h"
#include "game/toolkit/helpers/analysis_json.h"
#include "game/toolkit/message/message_center.h"
#include "game/toolkit/pool/base_pool.h"

namespace {

using namespace Tolva;
using Common::Message::Message;
using Common::Message::MessageCenter;
using Common::Message::MessageEventHandler;

struct Listener {
  int calls = 0;
  void on(Message&) { ++calls; }
};

void allocationsPer(benchmark::State& state, long before) {
  state.counters["allocs/op"] =
      benchmark::Counter(double(heft::bench::allocationCount() - before) / double(state.iterations()));
}

// One prepared message sent to N listeners.
void BM_MessageDispatch(benchmark::State& state) {
  MessageCenter& mc = MessageCenter::Instance();
  mc.RemoveAllListener();
  std::vector<Listener> ls(size_t(state.range(0)));
  for (Listener& l : ls) mc.AddListener("tick", MessageEventHandler::bind(&l, &Listener::on));
  Message m("tick", nullptr);
  const long before = heft::bench::allocationCount();
  for (auto _ : state) mc.SendMessage(m);
  allocationsPer(state, before);
  mc.RemoveAllListener();
}
BENCHMARK(BM_MessageDispatch)->Arg(1)->Arg(10)->Arg(100);

// A message built by name each time (the form game code writes most).
void BM_MessageSendByName(benchmark::State& state) {
  MessageCenter& mc = MessageCenter::Instance();
  mc.RemoveAllListener();
  std::vector<Listener> ls(10);
  for (Listener& l : ls) mc.AddListener("tick", MessageEventHandler::bind(&l, &Listener::on));
  const long before = heft::bench::allocationCount();
  for (auto _ : state) mc.SendMessage("tick", nullptr);
  allocationsPer(state, before);
  mc.RemoveAllListener();
}
BENCHMARK(BM_MessageSendByName);

// Ten listeners, one of which removes itself and is added back each dispatch (the deferred path).
struct Churner {
  MessageCenter* mc = nullptr;
  void on(Message&) {
    mc->RemoveListener("tick", MessageEventHandler::bind(this, &Churner::on));
    mc->AddListener("tick", MessageEventHandler::bind(this, &Churner::on));
  }
};
void BM_MessageDispatchWithRemoval(benchmark::State& state) {
  MessageCenter& mc = MessageCenter::Instance();
  mc.RemoveAllListener();
  std::vector<Listener> ls(9);
  Churner churn{&mc};
  mc.AddListener("tick", MessageEventHandler::bind(&churn, &Churner::on));
  for (Listener& l : ls) mc.AddListener("tick", MessageEventHandler::bind(&l, &Listener::on));
  Message m("tick", nullptr);
  for (auto _ : state) mc.SendMessage(m);
  mc.RemoveAllListener();
}
BENCHMARK(BM_MessageDispatchWithRemoval);

// Push 30 scene objects into a pool and pop them all again.
void BM_PoolPushPop(benchmark::State& state) {
  heft::World world;
  auto* pool = world.createObject("pool")->addComponent<Common::Pool::BasePool>();
  pool->Setup("bench", 30);
  std::vector<heft::GameObject*> objs;
  for (int i = 0; i < 30; ++i) objs.push_back(world.createObject("item" + std::to_string(i)));
  const long before = heft::bench::allocationCount();
  for (auto _ : state) {
    for (heft::GameObject* o : objs) pool->PushObject(o);
    while (pool->PopObject<heft::GameObject>()) {
    }
  }
  allocationsPer(state, before);
}
BENCHMARK(BM_PoolPushPop);

struct Row {
  int id = 0;
  std::string name;
  float speed = 0;
};
void to_json(nlohmann::json& j, const Row& r) { j = {{"id", r.id}, {"name", r.name}, {"speed", r.speed}}; }
void from_json(const nlohmann::json& j, Row& r) {
  j.at("id").get_to(r.id);
  j.at("name").get_to(r.name);
  j.at("speed").get_to(r.speed);
}

std::filesystem::path benchDir() {
  auto d = std::filesystem::temp_directory_path() / ("heft-toolkit-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(d);
  return d;
}

// A table of N rows read into N objects.
void BM_LoadCSVToArray(benchmark::State& state) {
  const auto file = benchDir() / "rows.csv";
  {
    std::ofstream f(file);
    f << "id,name,speed\r\n";
    for (int i = 0; i < state.range(0); ++i) f << i << ",\"row, " << i << "\"," << i * 0.5 << "\r\n";
  }
  const auto schema = Common::CSV::CsvSchema<Row>().field("id", &Row::id).field("name", &Row::name).field("speed", &Row::speed);
  size_t rows = 0;
  for (auto _ : state) rows += Common::CSV::AnalysisCSV::LoadCSVToArray<Row>(file.string(), schema).size();
  state.SetItemsProcessed(int64_t(rows));
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_LoadCSVToArray)->Arg(10)->Arg(1000);

// N rows to JSON text and back.
void BM_JsonRoundTrip(benchmark::State& state) {
  std::vector<Row> rows(size_t(state.range(0)));
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = {int(i), "row " + std::to_string(i), float(i) * 0.5f};
  size_t n = 0;
  for (auto _ : state) {
    const std::string text = Common::JSON::AnalysisJson::JSONConvertToString(rows);
    n += Common::JSON::AnalysisJson::LoadJsonFromString<std::vector<Row>>(text)->size();
  }
  state.SetItemsProcessed(int64_t(n));
}
BENCHMARK(BM_JsonRoundTrip)->Arg(10)->Arg(1000);

// N rows saved atomically to a file.
void BM_SaveJSON(benchmark::State& state) {
  std::vector<Row> rows(size_t(state.range(0)));
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = {int(i), "row " + std::to_string(i), float(i) * 0.5f};
  const auto file = benchDir() / "rows.json";
  for (auto _ : state) benchmark::DoNotOptimize(Common::JSON::AnalysisJson::SaveJSON(rows, file.string()));
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_SaveJSON)->Arg(10)->Arg(1000);

}  // namespace
