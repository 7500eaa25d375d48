#include "app/game_app.h"
#include "app/interface_cover.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/ad_panel_view.h"
#include "app/game_modules.h"
#include "app/register_types.h"
#include "app/replay.h"
#include "app/script.h"
#include "engine/assets/asset_paths.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/settings_store.h"
#include "engine/io/storage.h"
#include "engine/platform/ads.h"
#include "engine/platform/local_ad_network.h"
#include "engine/platform/platform.h"
#include "bench/scenes/render_bench.h"
#include "engine/render/render_module.h"
#include "engine/render/render_options.h"
#include "engine/ui/ui_module.h"

namespace heft::app {
namespace {

std::atomic<bool> gInterrupted{false};
void onSignal(int) { gInterrupted = true; }

// A directory of its own under the system's temporary directory, removed when done.
class TemporaryDataDir {
 public:
  TemporaryDataDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "heft-replay-XXXXXX").string();
    if (mkdtemp(templ.data())) path_ = templ;
  }
  ~TemporaryDataDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TemporaryDataDir(const TemporaryDataDir&) = delete;
  TemporaryDataDir& operator=(const TemporaryDataDir&) = delete;
  bool ok() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// The project's scenes, with a note of any that could not be read or built: the game cannot go
/// on without its scenes, so the main loop ends the run with that message.
class FatalSceneSource : public SceneSource {
 public:
  explicit FatalSceneSource(std::unique_ptr<SceneSource> inner) : inner_(std::move(inner)) {}
  int sceneCount() const override { return inner_->sceneCount(); }
  std::string sceneName(int index) const override { return inner_->sceneName(index); }
  std::shared_ptr<void> prepare(int index, std::string& error) override {
    auto data = inner_->prepare(index, error);  // may run on the loading thread
    if (!data) note("scene " + std::to_string(index) + " (" + sceneName(index) + ") could not be read: " + error);
    return data;
  }
  bool build(World& world, Scene& into, const std::shared_ptr<void>& prepared, std::string& error) override {
    bool ok = inner_->build(world, into, prepared, error);
    if (!ok) note("scene " + std::to_string(into.buildIndex()) + " (" + into.name() + ") could not be built: " + error);
    return ok;
  }
  /// True once a scene failed (cheap: checked every frame).
  bool failed() const { return failed_; }
  /// The first failure, or "".
  std::string failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
  }

 private:
  void note(const std::string& what) {
    std::lock_guard lock(mutex_);
    if (failure_.empty()) failure_ = what;
    failed_ = true;
  }
  std::unique_ptr<SceneSource> inner_;
  mutable std::mutex mutex_;
  std::string failure_;
  std::atomic<bool> failed_{false};
};

/// Reads and checks the --script file; false with `error` (a directory, a bad line, ...).
bool loadScript(const std::string& file, std::vector<ScriptAction>& actions, std::string& error) {
  std::string text;
  if (!storage::readFile(file, text, error)) return false;
  return parseScript(text, actions, error);
}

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
  Replay replay;
  std::optional<TemporaryDataDir> replayDir;
  if (!o.replay.empty()) {
    std::string text, error;
    if (!storage::readFile(o.replay, text, error) || !parseReplay(text, replay, error)) {
      std::fprintf(stderr, "heft: %s: %s\n", o.replay.c_str(), error.c_str());
      return 1;
    }
    // A replay never touches the player's own save and preferences.
    if (o.dataDir.empty()) {
      replayDir.emplace();
      if (!replayDir->ok()) {
        std::fprintf(stderr, "heft: cannot make a temporary directory for the replay\n");
        return 1;
      }
      storage::setDataDir(replayDir->path());
      storage::setConfigDir(replayDir->path() / "config");
    }
  }
  // One game per data directory: a second one plays on without saving (the save store says so).
  std::string lockError;
  if (storage::lockDataDir(lockError) != storage::DataDirLock::Held) log::warning(lockError);
  registerAllTypes();

  // The script is part of the command line: a bad one is refused before anything starts.
  std::vector<ScriptAction> scriptActions;
  if (!o.script.empty()) {
    std::string error;
    if (!loadScript(o.script, scriptActions, error)) {
      std::fprintf(stderr, "heft: --script: %s\n", error.c_str());
      return 2;
    }
  }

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
  world->setLoadsFinishInTheirFrame(headless);
  // The window opens as it was left (size, fullscreen) and steers with the preferred keys.
  SettingsStore& prefs = SettingsStore::of(*world);
  const bool windowed = !headless && o.screenshot.empty() && !o.unpaced;
  if (windowed) applyWindowPreferences(prefs, o, render);
  Assets& assetService = Assets::of(*world);
  const ProjectSettings& project = assetService.project();
  if (!assetService.projectError().empty()) {
    std::fprintf(stderr, "heft: %s (in %s)\n", assetService.projectError().c_str(), assets::path("project.json").c_str());
    return 1;
  }
  world->time().fixedDeltaTime = project.fixedDeltaTime;
  world->time().maxDeltaTime = project.maxDeltaTime;
  if (project.scenes.empty()) {
    std::fprintf(stderr, "heft: %s lists no scenes\n", assets::path("project.json").c_str());
    return 1;
  }
  std::vector<std::string> sceneNames = project.scenes;
  if (!o.scene.empty()) sceneNames.back() = o.scene;  // --scene: played in place of the game scene
  auto ownedScenes = std::make_unique<FatalSceneSource>(std::make_unique<FileSceneSource>(sceneNames));
  FatalSceneSource& scenes = *ownedScenes;
  world->setSceneSource(std::move(ownedScenes));

  GameModules modules;
  modules.render = render;
  modules.runScript = !o.script.empty();
  modules.script = std::move(scriptActions);
  // Script times count from the game scene: the second scene when there is one (the first is the logo).
  modules.scriptStartScene = project.scenes.size() > 1 ? 1 : 0;
  modules.record = !o.record.empty();
  modules.replay = o.replay.empty() ? nullptr : &replay;
  modules.audioOutput = !headless;
  modules.audioInBackground = true;
  AdFill fill;
  if (parseAdFill(o.ads, fill)) modules.platform.adFill = fill;
  modules.platform.adSeconds = o.adSeconds;
  if (!o.language.empty()) modules.platform.language = o.language;
  if (!o.dataDir.empty()) modules.platform.dataDir = o.dataDir;
  if (replayDir) modules.platform.dataDir = replayDir->path();
  GameModuleHandles made;
  std::string error;
  if (!addGameModules(*world, project, std::move(modules), made, error)) {
    std::fprintf(stderr, "heft: %s\n", error.c_str());
    return 3;
  }
  ReplayRecorder* recorder = made.recorder;
  ReplayPlayer* player = made.player;
  Platform& platform = Platform::of(*world);
  Ads& ads = Ads::of(*world);
  UiModule& ui = UiModule::of(*world);
  coverFrameWithInterface(RenderModule::of(*world), ui);

  platform.setToastPresenter([&ui](const std::string& s) { ui.showToast(s); });
  AdPanelView adPanel(*world);
  if (LocalAdNetwork* network = ads.localNetwork()) network->setPresenter(&adPanel);

  if (beforeStart) beforeStart(*world);
  // A replay starts in the game scene itself, from the state it names.
  if (!world->loadSceneNow(player ? 1 : 0, &error) || (player && !checkStart(*world, replay.start, error))) {
    std::fprintf(stderr, "heft: %s\n", error.c_str());
    return 1;
  }
  if (player) applyStart(*world, replay.start);

  const float frame = 1.f / 60.f;  // headless frame length; the script above counts the same
  auto last = std::chrono::steady_clock::now();
  for (long n = 0; (o.frames < 0 || n < o.frames) && !world->quitRequested() && !gInterrupted; ++n) {
    if (scenes.failed()) break;  // a scene the game cannot go on with: said below
    if (headless || player || o.fixedSteps) {  // a replay steps the same frames as it was recorded with
      world->tick(frame);
      continue;
    }
    // The renderer presents and holds the frame-rate target; frames take the real time between them.
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    world->tick(dt);
  }
  if (scenes.failed()) {
    // The logo would stay up, or the world be empty, for ever: the run ends with the reason.
    const std::string failed = scenes.failure();
    if (LocalAdNetwork* network = ads.localNetwork()) network->setPresenter(nullptr);
    world.reset();
    std::fprintf(stderr, "heft: %s\n", failed.c_str());
    return 1;
  }
  if (windowed) keepWindowPreferences(prefs, RenderModule::of(*world));
  const int code = world->quitRequested() ? world->exitCode() : 0;
  if (player) {
    for (const std::string& p : player->problems()) std::fprintf(stderr, "heft: replay: %s\n", p.c_str());
    if (player->finished()) std::printf("replay: %s\n", describe(player->ended()).c_str());
    else std::printf("replay: stopped before its end\n");
    std::fflush(stdout);
  }
  if (recorder) {
    if (!recorder->save(o.record, error)) {
      std::fprintf(stderr, "heft: %s\n", error.c_str());
      return 1;
    }
    std::printf("recorded %ld frames to %s: %s\n", recorder->replay().endFrame + 1, o.record.c_str(),
                describe(recorder->ended(*world)).c_str());
  }
  if (LocalAdNetwork* network = ads.localNetwork()) network->setPresenter(nullptr);
  world.reset();
  return code;
}

}  // namespace heft::app
