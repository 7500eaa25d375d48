#include "app/level_bench.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "engine/core/module.h"
#include "engine/core/world.h"
#include "engine/render/render_module.h"
#include "game/save/new_save.h"
#include "game/save/save_format.h"

namespace heft::app {
namespace {

// The parts of the run, in seconds since the game scene started: each is measured from its
// start to its end; the gaps between them let panels finish their fades.
struct Phase {
  const char* name;
  const char* file;
  double from, to;
};
constexpr Phase kPhases[] = {{"menu", "menu", 2.0, 6.0}, {"weapon list", "weapons", 7.5, 11.5}, {"play", "play", 14.0, 26.0}};
constexpr double kEnd = 26.2;

// With `shots` set, a screenshot is written there in the middle of each part.
std::string script(const std::string& shots) {
  std::string s =
      "at 6.0 click game/uiCanvas/startInterface/skinButton\n"
      "at 11.6 click game/uiCanvas/skin/box/backSkin\n"
      "at 12.8 click game/uiCanvas/startInterface/play\n";
  // Steering as a player does: short flips forward, a tilt every fourth; if the weapon dies
  // anyway, try again (a tap on the hidden button does nothing).
  const char* sides[] = {"left", "left", "left", "right"};
  for (int k = 0; k < 10; ++k) {
    const double t = 13.5 + k * 1.2;
    const char* side = sides[k % 4];
    s += "at " + std::to_string(t) + " press " + side + "\n";
    s += "at " + std::to_string(t + (side[0] == 'r' ? 0.1 : 0.25)) + " release " + side + "\n";
    if (k % 3 == 2) s += "at " + std::to_string(t + 0.6) + " click game/uiCanvas/playuiold/dead/box/retry\n";
  }
  if (!shots.empty())
    for (const Phase& p : kPhases)
      s += "at " + std::to_string((p.from + p.to) / 2) + " screenshot " + shots + "/" + p.file + ".png\n";
  s += "at " + std::to_string(kEnd) + " quit\n";
  return s;
}

// Taken before main runs: the start-up figure counts from here to the first presented frame.
const auto kProcessStart = std::chrono::steady_clock::now();

struct Sample {
  float ms;
  FrameStats stats;
  bool alternate;  // drawn with the alternating shortcuts off
};

// Records every frame's length (present to present, the GPU finished) into its phase.
class FrameRecorder final : public Module {
 public:
  /// With `alternate` set, every other frame is drawn with it called with true (shortcuts off),
  /// the others with false: a side-by-side comparison that the machine's load drifts through alike.
  FrameRecorder(std::vector<std::vector<Sample>>& out, double& firstFrame, std::function<void(bool)> alternate)
      : out_(out), firstFrame_(firstFrame), alternate_(std::move(alternate)) {
    out_.assign(std::size(kPhases), {});
  }
  void endFrame(World& world) override {
    RenderModule* r = world.module<RenderModule>();
    if (!r || r->headless()) return;
    r->waitForGpu();
    if (firstFrame_ < 0)
      firstFrame_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
    const auto now = std::chrono::steady_clock::now();
    if (!started_ && world.activeScene().buildIndex() == 1) {
      started_ = true;
      start_ = world.time().realtimeSinceStartup;
    }
    if (started_ && haveLast_) {
      const double t = world.time().realtimeSinceStartup - start_;
      const float ms = std::chrono::duration<float, std::milli>(now - last_).count();
      for (size_t p = 0; p < std::size(kPhases); ++p)
        if (t >= kPhases[p].from && t < kPhases[p].to) out_[p].push_back({ms, r->lastFrameStats(), off_});
    }
    last_ = now;
    haveLast_ = true;
    if (alternate_) alternate_(off_ = !off_);  // for the next frame
  }

 private:
  std::vector<std::vector<Sample>>& out_;
  double& firstFrame_;
  bool started_ = false;
  double start_ = 0;
  std::chrono::steady_clock::time_point last_;
  bool haveLast_ = false;
  std::function<void(bool)> alternate_;
  bool off_ = false;
};

float percentile(std::vector<float> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(double(v.size()) * q))];
}

}  // namespace

int runLevelBenchmark(const Options& given) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("heft-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  game::newSave record = game::makeNewSave();
  record.nowlevel = given.benchLevel;
  record.levelsaves.set(given.benchLevel, 0, true);
  const std::vector<uint8_t> bytes = game::encodeNewSave(record);
  std::ofstream(dir / "data" / "gamesave.save", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  const char* shots = std::getenv("HEFT_BENCH_SHOTS");
  std::ofstream(dir / "script.txt") << script(shots ? shots : "");
  ::setenv("HEFT_CONFIG_DIR", (dir / "config").c_str(), 1);

  Options o = given;
  o.headless = false;
  o.frames = -1;
  o.dataDir = (dir / "data").string();
  o.script = (dir / "script.txt").string();
  o.unpaced = true;
  o.fixedSteps = true;  // every run draws the same frames, whatever the machine's speed
  std::vector<std::vector<Sample>> samples;
  double firstFrame = -1;
  // HEFT_BENCH_OFF=cover,cull,kept,sky turns the renderer's shortcuts off by name, to measure
  // what each one saves in the same build; HEFT_BENCH_ALTERNATE=cover turns them off every other
  // frame instead, and the figures come in pairs.
  const char* offEnv = std::getenv("HEFT_BENCH_OFF");
  const char* altEnv = std::getenv("HEFT_BENCH_ALTERNATE");
  const std::string off = offEnv ? offEnv : "", alternate = altEnv ? altEnv : "";
  auto named = [](const std::string& list, const char* name) {
    return ("," + list + ",").find("," + std::string(name) + ",") != std::string::npos;
  };
  const int code = runGame(o, [&](World& w) {
    DrawShortcuts& s = RenderModule::of(w).shortcuts();
    auto apply = [&s, off, named](const std::string& extra) {
      s.skipCovered = !named(off, "cover") && !named(extra, "cover");
      s.frustumCulling = !named(off, "cull") && !named(extra, "cull");
      s.cacheStillShadows = !named(off, "kept") && !named(extra, "kept");
      s.skyAboveHorizonOnly = !named(off, "sky") && !named(extra, "sky");
    };
    apply("");
    std::function<void(bool)> flip;
    if (!alternate.empty()) flip = [apply, alternate](bool on) { apply(on ? alternate : ""); };
    w.addModule<FrameRecorder>(samples, firstFrame, flip);
  });
  fs::remove_all(dir);
  if (code != 0) return code;

  std::printf("level %d at %dx%d; first frame %.3f s after start%s%s\n", given.benchLevel, o.width, o.height, firstFrame,
              off.empty() ? "" : "; shortcuts off: ", off.c_str());
  auto report = [&](size_t p, bool alternated, const std::string& label) {
    std::vector<float> ms;
    double draws = 0, drawn = 0, culled = 0, casters = 0, triangles = 0, covered = 0;
    for (const Sample& s : samples[p]) {
      if (s.alternate != alternated) continue;
      ms.push_back(s.ms);
      draws += s.stats.drawCalls;
      drawn += s.stats.objectsDrawn;
      culled += s.stats.objectsCulled;
      casters += s.stats.shadowCasters;
      triangles += s.stats.triangles;
      covered += s.stats.coverRects + s.stats.camerasCovered;
    }
    const double n = std::max<size_t>(1, ms.size());
    std::printf("%-12s frames %4zu  median %6.2f ms  p99 %6.2f ms  draws %5.1f  triangles %7.0f  objects %5.1f  culled %5.1f  casters %5.1f  covered %4.1f%s\n",
                kPhases[p].name, ms.size(), double(percentile(ms, 0.5)), double(percentile(ms, 0.99)), draws / n,
                triangles / n, drawn / n, culled / n, casters / n, covered / n, label.c_str());
  };
  for (size_t p = 0; p < samples.size(); ++p) {
    report(p, false, "");
    if (!alternate.empty()) report(p, true, "  (" + alternate + " off)");
  }
  return 0;
}

}  // namespace heft::app
