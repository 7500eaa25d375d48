#include "app/game_app.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/register_types.h"
#include "app/script.h"
#include "engine/assets/asset_paths.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/storage.h"

namespace heft::app {
namespace {

std::atomic<bool> gInterrupted{false};
void onSignal(int) { gInterrupted = true; }

}  // namespace

int runGame(const Options& o) {
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  if (!o.assetDir.empty()) assets::setRoot(o.assetDir);
  if (!o.dataDir.empty()) storage::setDataDir(o.dataDir);
  registerAllTypes();

  auto world = std::make_unique<World>();
  Assets& assetService = Assets::of(*world);
  const ProjectSettings& project = assetService.project();
  world->time().fixedDeltaTime = project.fixedDeltaTime;
  world->time().maxDeltaTime = project.maxDeltaTime;
  if (project.scenes.empty()) {
    std::fprintf(stderr, "heft: %s lists no scenes\n", assets::path("project.json").c_str());
    return 1;
  }
  world->setSceneSource(std::make_unique<FileSceneSource>(project.scenes));

  const bool headless = o.headless;
  if (!headless)
    std::fprintf(stderr, "heft: this build has no window yet; running headless (Ctrl+C stops it)\n");

  std::string error;
  if (!o.script.empty()) {
    std::string text;
    std::vector<ScriptAction> actions;
    if (!storage::readFile(o.script, text, error) || !parseScript(text, actions, error)) {
      std::fprintf(stderr, "heft: %s\n", error.c_str());
      return 1;
    }
    // Times count from the game scene: the second scene when there is one (the first is the logo).
    const int startScene = project.scenes.size() > 1 ? 1 : 0;
    world->addModule<ScriptRunner>(std::move(actions), ScriptHooks{}, startScene);
  }
  if (!world->loadSceneNow(0, &error)) {
    std::fprintf(stderr, "heft: %s\n", error.c_str());
    return 1;
  }

  const float frame = 1.f / 60.f;
  auto last = std::chrono::steady_clock::now();
  for (long n = 0; (o.frames < 0 || n < o.frames) && !world->quitRequested() && !gInterrupted; ++n) {
    if (headless) {
      world->tick(frame);
      continue;
    }
    // Paced to real time while there is no window to wait on.
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    world->tick(dt);
    std::this_thread::sleep_until(now + std::chrono::microseconds(16667));
  }
  const int code = world->quitRequested() ? world->exitCode() : 0;
  world.reset();
  return code;
}

}  // namespace heft::app
