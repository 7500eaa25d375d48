#pragma once
// World: owns the scenes, the clock, input, the engine modules, and runs the frame.
//
// One frame (tick) runs, in this order (the one place the frame order is written; the component
// and module headers and docs/engine.md point here, and tests/engine/core/frame_order_test.cpp
// pins it):
//   1 modules' beginFrame (input is gathered);
//   2 start of every behaviour that became active and enabled before this frame;
//   3 zero or more fixed steps of fixedDeltaTime, each: fixedUpdate of all, then the modules'
//     physicsStep (the physics step, then its contact events);
//   4 update of all;
//   5 invokes that are due, then routines that are due;
//   6 modules' afterRoutines (tweens);
//   7 lateUpdate of all;
//   8 modules' render;
//   9 destruction of what was destroyed this frame, then the scene switch if one was asked for;
//  10 modules' endFrame (the frame is presented).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/module.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace heft {

/// Where scenes come from. engine/assets supplies the file-based one.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  /// Number of scenes in the project's list.
  virtual int sceneCount() const = 0;
  /// Name of scene `index` ("" if out of range).
  virtual std::string sceneName(int index) const = 0;
  /// Reads and parses scene `index` (may run on another thread; must not touch the world).
  /// Returns opaque data for build(), or nullptr with `error` set.
  virtual std::shared_ptr<void> prepare(int index, std::string& error) = 0;
  /// Creates the scene's objects in `into` (main thread). False with `error` on failure.
  virtual bool build(World& world, Scene& into, const std::shared_ptr<void>& prepared, std::string& error) = 0;
};

/// The drawing surface as the renderer reports it; zero size and no GL when headless.
struct Display {
  int width = 0;            // drawable size in pixels
  int height = 0;
  float pixelScale = 1;     // drawable pixels per window unit (high-DPI)
  bool hasGL = false;       // a GL context is current on the main thread
  bool headless = true;     // no window at all
};

/// Progress of a scene loading in the background.
struct SceneLoadOperation {
  int index = -1;
  /// 0 while reading, 0.9 once read, 1 when the scene is running.
  float progress = 0;
  bool isDone = false;
  /// False if the scene could not be loaded (the message is in the log and in `error`).
  bool ok = true;
  std::string error;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- clock and input -------------------------------------------------------------------------
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  /// The drawing surface (filled by the renderer; tests may set it to lay out interfaces).
  Display& display() { return display_; }
  const Display& display() const { return display_; }

  // --- frame -----------------------------------------------------------------------------------
  /// Runs one whole frame that took `unscaledSeconds` of real time.
  void tick(float unscaledSeconds);
  /// True while tick() runs (false between frames: start-up, tests).
  bool inFrame() const { return inFrame_; }
  /// True once something asked the game to quit; exitCode tells with what.
  bool quitRequested() const { return quitRequested_; }
  int exitCode() const { return exitCode_; }
  /// Asks the main loop to stop after this frame.
  void requestQuit(int code = 0) {
    quitRequested_ = true;
    exitCode_ = code;
  }

  // --- objects ---------------------------------------------------------------------------------
  /// Creates an active object under `parent` (or as a root of the active scene).
  GameObject* createObject(std::string name, GameObject* parent = nullptr);
  /// Creates an object as a root of the given scene.
  GameObject* createObjectIn(Scene& scene, std::string name);
  /// Marks an object and its tree destroyed: Refs to them are null at once, loops skip them, and
  /// they go (onDisable, onDestroy, freed) at the end of the frame.
  void destroy(GameObject* object);
  /// Same for one component (never the Transform).
  void destroy(Component* component);
  /// Keeps a root object (and its tree) alive across scene loads.
  void dontDestroyOnLoad(GameObject* object);
  /// Moves a root object (and its tree) into another scene.
  void moveToScene(GameObject* root, Scene& scene);

  /// First active, not destroyed object with the name, in the active then the surviving scene; a
  /// name with '/' is a path from a root ("game/uiCanvas").
  GameObject* find(std::string_view nameOrPath) const;
  /// Every component of type T in the live scenes (active ones, or all if asked), in tree order.
  template <class T>
  std::vector<T*> findAll(bool includeInactive = false) const;
  /// First component of type T found by findAll, or nullptr.
  template <class T>
  T* findFirst(bool includeInactive = false) const;
  /// Calls f for every object of the live scenes (not destroyed), parents before children.
  void forEachObject(const std::function<void(GameObject&)>& f, bool includeInactive = true) const;

  // --- batches: lifecycle calls held back until every object of a load or copy exists -----------
  void beginBatch();
  void endBatch();

  // --- scenes ----------------------------------------------------------------------------------
  Scene& activeScene() { return *active_; }
  /// False until the first scene is loaded (a windowed start ticks before it).
  bool hasActiveScene() const { return active_ != nullptr; }
  Scene& persistentScene() { return *persistent_; }
  /// A scene that holds template objects: they never awake, tick or appear in finds.
  Scene& storeScene() { return *store_; }
  void setSceneSource(std::unique_ptr<SceneSource> source);
  SceneSource* sceneSource() const { return source_.get(); }
  /// Replaces the active scene with scene `index` at the end of this frame.
  void loadScene(int index);
  /// Reads scene `index` in the background; it replaces the active scene at the end of the frame
  /// in which reading finished.
  std::shared_ptr<SceneLoadOperation> loadSceneAsync(int index);
  /// With this on, a background load always finishes at the end of the frame that asked for it
  /// (the frame waits for it), so the frame a scene starts in never depends on the machine's
  /// speed. Headless runs turn it on: they count frames, never the wall clock.
  void setLoadsFinishInTheirFrame(bool on) { loadsFinishInTheirFrame_ = on; }
  /// Loads scene `index` right now (outside a frame: start-up and tests). False on failure, with
  /// the reason logged and, if asked, stored in `error`.
  bool loadSceneNow(int index, std::string* error = nullptr);

  // --- modules ---------------------------------------------------------------------------------
  /// Adds a module; modules are called in the order they were added.
  template <class T, class... Args>
  T& addModule(Args&&... args);
  /// The module of type T, or nullptr.
  template <class T>
  T* module() const;

  // --- used by components ---------------------------------------------------------------------
  RoutineHandle startRoutine(Behaviour& owner, Routine routine);
  void stopRoutine(Behaviour& owner, RoutineHandle h);
  void stopAllRoutines(Behaviour& owner);
  void addInvoke(Behaviour& owner, std::string_view method, float delay, float every);
  void cancelInvoke(Behaviour& owner, std::string_view method);
  bool isInvoking(const Behaviour& owner, std::string_view method) const;
  /// Number of routines running (for tests and diagnostics).
  size_t routineCount() const;

  /// Brings a component's callbacks in line with its object's and its own state (internal).
  void syncComponent(Component& c);
  /// Recomputes active-in-hierarchy below `root` and delivers the callbacks (internal).
  void refreshTree(GameObject& root);

 private:
  struct RoutineEntry;
  struct InvokeEntry;
  struct PendingSwitch;
  enum ListKind { kUpdateList = 0, kLateList = 1, kFixedList = 2 };

  void runStarts();
  void runList(ListKind kind);
  void runInvokes();
  void runRoutines();
  void flushDestroyed();
  void destroyNow(GameObject& g);
  void teardownComponent(Component& c);
  void compactLists();
  void registerTicks(Behaviour& b);
  void unregisterTicks(Behaviour& b);
  void killRoutine(RoutineEntry& e);
  void switchScene();
  bool buildScene(int index, const std::shared_ptr<void>& prepared, std::string& error);
  void unloadActiveScene();
  void markTree(GameObject& g);

  Time time_;
  Input input_;
  Display display_;
  double accumulator_ = 0;
  bool quitRequested_ = false;
  bool loadsFinishInTheirFrame_ = false;
  bool inFrame_ = false;
  int exitCode_ = 0;

  std::unique_ptr<Scene> active_, persistent_, store_;
  std::unique_ptr<SceneSource> source_;
  std::unique_ptr<PendingSwitch> pending_;

  std::vector<std::unique_ptr<Module>> modules_;

  std::vector<Behaviour*> lists_[3];
  bool listsDirty_ = false;
  std::vector<Ref<Behaviour>> pendingStarts_;
  std::vector<Ref<Component>> batchQueue_;
  int batchDepth_ = 0;

  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> destroyComponentQueue_;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  uint64_t nextRoutineId_ = 1;
  uint64_t runningRoutine_ = 0;
  std::vector<InvokeEntry> invokes_;
  bool inInvokePass_ = false;
};

// --- template definitions ----------------------------------------------------------------------

template <class T>
std::vector<T*> World::findAll(bool includeInactive) const {
  std::vector<T*> out;
  forEachObject(
      [&](GameObject& g) {
        for (T* t : g.getComponents<T>()) out.push_back(t);
      },
      includeInactive);
  return out;
}

template <class T>
T* World::findFirst(bool includeInactive) const {
  auto all = findAll<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

template <class T, class... Args>
T& World::addModule(Args&&... args) {
  auto m = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *m;
  modules_.push_back(std::move(m));
  return ref;
}

template <class T>
T* World::module() const {
  for (const auto& m : modules_)
    if (auto* t = dynamic_cast<T*>(m.get())) return t;
  return nullptr;
}

}  // namespace heft
