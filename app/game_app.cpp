#include "app/game_app.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>

#include "app/ad_panel_view.h"
#include "app/app_bridge.h"
#include "app/register_types.h"
#include "app/script.h"
#include "engine/assets/asset_paths.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_module.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/settings_store.h"
#include "engine/io/storage.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/ads.h"
#include "engine/platform/analytics.h"
#include "engine/platform/local_ad_network.h"
#include "engine/platform/localization.h"
#include "engine/platform/platform.h"
#include "engine/platform/platform_options.h"
#include "engine/render/render_bench.h"
#include "engine/render/render_module.h"
#include "engine/render/render_options.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/ui_module.h"

namespace heft::app {
namespace {

std::atomic<bool> gInterrupted{false};
void onSignal(int) { gInterrupted = true; }

// Preference keys of the desktop window (documented in the README).
constexpr const char* kWindowWidth = "windowWidth";
constexpr const char* kWindowHeight = "windowHeight";
constexpr const char* kFullscreen = "fullscreen";
constexpr const char* kSteerLeftKey = "keyLeft";
constexpr const char* kSteerRightKey = "keyRight";

void applyWindowPreferences(const SettingsStore& prefs, const Options& o, RenderSettings& render) {
  const int w = prefs.getInt(kWindowWidth), h = prefs.getInt(kWindowHeight);
  if (!o.sizeGiven && w >= 320 && h >= 240 && w <= 16384 && h <= 16384) {
    render.width = w;
    render.height = h;
  }
  if (!o.fullscreen && prefs.getInt(kFullscreen) == 1) render.fullscreen = true;
  render.steerLeftKey = prefs.getString(kSteerLeftKey, render.steerLeftKey);
  render.steerRightKey = prefs.getString(kSteerRightKey, render.steerRightKey);
}

// Written when the game ends: what changed since it started.
void keepWindowPreferences(SettingsStore& prefs, const RenderModule& render) {
  int w = 0, h = 0;
  render.windowedSize(w, h);
  if (w > 0 && h > 0 && (prefs.getInt(kWindowWidth) != w || prefs.getInt(kWindowHeight) != h)) {
    prefs.setInt(kWindowWidth, w);
    prefs.setInt(kWindowHeight, h);
  }
  const int fullscreen = render.fullscreen() ? 1 : 0;
  if (prefs.getInt(kFullscreen) != fullscreen) prefs.setInt(kFullscreen, fullscreen);
}

}  // namespace

int runGame(const Options& o, const std::function<void(World&)>& beforeStart) {
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  if (!o.assetDir.empty()) assets::setRoot(o.assetDir);
  if (!o.dataDir.empty()) storage::setDataDir(o.dataDir);
  registerAllTypes();

  const bool headless = o.headless;
  RenderSettings render;
  render.headless = headless;
  render.width = o.width;
  render.height = o.height;
  render.stats = o.stats;
  render.fullscreen = o.fullscreen;
  render.unpaced = o.unpaced;
  if (!o.shadows.empty()) parseShadowQuality(o.shadows, render.shadowQuality);
  if (!o.screenshot.empty()) {
    if (headless) {
      std::fprintf(stderr, "heft: --screenshot needs a window (drop --headless; without a display use SDL_VIDEODRIVER=offscreen)\n");
      return 2;
    }
    render.screenshotPath = o.screenshot;
    render.screenshotFrame = o.frames > 0 ? int(o.frames) : 60;
  }
  if (o.benchRender) return runRenderBenchmark(render);

  auto world = std::make_unique<World>();
  // The window opens as it was left (size, fullscreen) and steers with the preferred keys.
  SettingsStore& prefs = SettingsStore::of(*world);
  const bool windowed = !headless && o.screenshot.empty() && !o.unpaced;
  if (windowed) applyWindowPreferences(prefs, o, render);
  Assets& assetService = Assets::of(*world);
  const ProjectSettings& project = assetService.project();
  world->time().fixedDeltaTime = project.fixedDeltaTime;
  world->time().maxDeltaTime = project.maxDeltaTime;
  if (project.scenes.empty()) {
    std::fprintf(stderr, "heft: %s lists no scenes\n", assets::path("project.json").c_str());
    return 1;
  }
  world->setSceneSource(std::make_unique<FileSceneSource>(project.scenes));

  // Module order is frame order. The renderer first: it gathers input, and the interface, added
  // after it, draws on top of the 3D frame. Scripts act on this frame's input before anyone reads it.
  std::string error;
  if (!addRenderModule(*world, render, error)) {
    std::fprintf(stderr, "heft: %s\n", error.c_str());
    return 3;
  }
  if (!o.script.empty()) {
    std::string text;
    std::vector<ScriptAction> actions;
    if (!storage::readFile(o.script, text, error) || !parseScript(text, actions, error)) {
      std::fprintf(stderr, "heft: %s\n", error.c_str());
      return 1;
    }
    // Times count from the game scene: the second scene when there is one (the first is the logo).
    const int startScene = project.scenes.size() > 1 ? 1 : 0;
    ScriptHooks hooks;
    hooks.click = [](World& w, GameObject& g, std::string& why) { return w.module<AppBridge>()->tap(w, g, why); };
    hooks.steer = [](World& w, const std::string& side, bool down) {
      std::string why;
      bool ok = w.module<AppBridge>()->steer(w, side, down, why);
      if (!ok) log::warning("script: " + why);
      return ok;
    };
    hooks.screenshot = [](World& w, const std::string& f, std::string& why) {
      return w.module<AppBridge>()->screenshot(w, f, why);
    };
    world->addModule<ScriptRunner>(std::move(actions), std::move(hooks), startScene);
  }
  world->addModule<AppBridge>();
  Platform& platform = Platform::of(*world);
  Ads& ads = Ads::of(*world);
  Localization::of(*world);
  Analytics::of(*world);
  AudioSettings audio;
  audio.output = !headless;
  audio.openInBackground = true;  // the first frame does not wait for the sound device
  world->addModule<AudioModule>(audio);
  PhysicsWorld::of(*world).configure(physicsSettingsFrom(project));
  UiModule& ui = UiModule::of(*world);
  TweenModule::of(*world);

  PlatformOptions platformOptions;
  AdFill fill;
  if (parseAdFill(o.ads, fill)) platformOptions.adFill = fill;
  platformOptions.adSeconds = o.adSeconds;
  if (!o.language.empty()) platformOptions.language = o.language;
  if (!o.dataDir.empty()) platformOptions.dataDir = o.dataDir;
  applyPlatformOptions(*world, platformOptions);

  platform.setToastPresenter([&ui](const std::string& s) { ui.showToast(s); });
  AdPanelView adPanel(*world);
  if (LocalAdNetwork* network = ads.localNetwork()) network->setPresenter(&adPanel);

  if (beforeStart) beforeStart(*world);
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
    // The renderer presents and holds the frame-rate target; frames take the real time between them.
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    world->tick(dt);
  }
  if (windowed) keepWindowPreferences(prefs, RenderModule::of(*world));
  const int code = world->quitRequested() ? world->exitCode() : 0;
  if (LocalAdNetwork* network = ads.localNetwork()) network->setPresenter(nullptr);
  world.reset();
  return code;
}

}  // namespace heft::app
