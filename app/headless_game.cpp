#include "app/headless_game.h"

#include <system_error>

#include "app/app_bridge.h"
#include "app/register_types.h"
#include "app/replay.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_module.h"
#include "engine/core/world.h"
#include "engine/io/settings_store.h"
#include "engine/io/storage.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/ads.h"
#include "engine/platform/analytics.h"
#include "engine/platform/localization.h"
#include "engine/platform/platform.h"
#include "engine/platform/platform_options.h"
#include "engine/render/render_options.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/ui_module.h"

namespace heft::app {

std::unique_ptr<World> makeHeadlessGame(const std::filesystem::path& dataDir, std::string& error, bool record) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    error = "cannot make the data directory " + dataDir.string() + ": " + ec.message();
    return nullptr;
  }
  storage::setDataDir(dataDir);
  storage::setConfigDir(dataDir / "config");
  registerAllTypes();
  auto world = std::make_unique<World>();
  world->setLoadsFinishInTheirFrame(true);
  const ProjectSettings& project = Assets::of(*world).project();
  world->time().fixedDeltaTime = project.fixedDeltaTime;
  world->time().maxDeltaTime = project.maxDeltaTime;
  if (project.scenes.size() < 2) {
    error = "the project lists no game scene";
    return nullptr;
  }
  world->setSceneSource(std::make_unique<FileSceneSource>(project.scenes));
  RenderSettings render;
  render.headless = true;
  if (!addRenderModule(*world, render, error)) return nullptr;
  // Before the interface: its frame count moves on before the interface routes the frame's taps.
  ReplayRecorder* recorder = record ? &world->addModule<ReplayRecorder>() : nullptr;
  world->addModule<AppBridge>();
  Platform::of(*world);
  Ads::of(*world);
  SettingsStore::of(*world);
  Localization::of(*world);
  Analytics::of(*world);
  AudioSettings audio;
  audio.output = false;
  world->addModule<AudioModule>(audio);
  PhysicsWorld::of(*world).configure(physicsSettingsFrom(project));
  UiModule::of(*world);
  TweenModule::of(*world);
  if (recorder) recorder->listenToClicks(*world);
  PlatformOptions options;
  options.dataDir = dataDir;
  applyPlatformOptions(*world, options);
  if (!world->loadSceneNow(1, &error)) return nullptr;
  return world;
}

}  // namespace heft::app
