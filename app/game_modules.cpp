#include "app/game_modules.h"

#include "app/app_bridge.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_module.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/settings_store.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/ads.h"
#include "engine/platform/analytics.h"
#include "engine/platform/localization.h"
#include "engine/platform/platform.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/ui_module.h"

namespace heft::app {
namespace {

/// What a script does, through the app bridge: taps, steering, screenshots.
ScriptHooks scriptHooks() {
  ScriptHooks hooks;
  hooks.click = [](World& w, GameObject& g, std::string& why) { return w.module<AppBridge>()->tap(w, g, why); };
  hooks.steer = [](World& w, const std::string& side, bool down) {
    std::string why;
    bool ok = w.module<AppBridge>()->steer(w, side, down, why);
    if (!ok) log::debug("script: " + why);  // the script names the line
    return ok;
  };
  hooks.screenshot = [](World& w, const std::string& f, std::string& why) {
    return w.module<AppBridge>()->screenshot(w, f, why);
  };
  return hooks;
}

}  // namespace

bool addGameModules(World& world, const ProjectSettings& project, GameModules settings, GameModuleHandles& made,
                    std::string& error) {
  made = {};
  // Module order is frame order. The renderer first: it gathers input, and the interface, added
  // after it, draws on top of the 3D frame. Scripts act on this frame's input before anyone reads
  // it. The replay recorder comes before the interface: its frame count moves on before the
  // interface routes the frame's taps.
  if (!addRenderModule(world, settings.render, error)) return false;
  if (settings.runScript) {
    auto& runner = world.addModule<ScriptRunner>(std::move(settings.script), scriptHooks(), settings.scriptStartScene);
    if (settings.render.headless) runner.countFixedFrames(1.0 / 60.0);
  }
  if (settings.record) made.recorder = &world.addModule<ReplayRecorder>();
  if (settings.replay) made.player = &world.addModule<ReplayPlayer>(*settings.replay);
  world.addModule<AppBridge>();
  Platform::of(world);
  Ads::of(world);
  SettingsStore::of(world);
  Localization::of(world);
  Analytics::of(world);
  AudioSettings audio;
  audio.output = settings.audioOutput;
  audio.openInBackground = settings.audioInBackground;  // the first frame does not wait for the device
  world.addModule<AudioModule>(audio);
  PhysicsWorld::of(world).configure(physicsSettingsFrom(project));
  UiModule::of(world);
  TweenModule::of(world);
  if (made.recorder) made.recorder->listenToClicks(world);
  applyPlatformOptions(world, settings.platform);
  return true;
}

}  // namespace heft::app
