/*
 * Replaces the active scene, either at once through loadSceneNow or at the end of a frame through
 * a pending switch. loadScene and loadSceneAsync fill the same pending_ slot, so a later request
 * replaces an earlier one; the first leaves reading to switchScene, the second reads on another
 * thread. All routes end in buildScene. Data is read before anything is unloaded, so a failed read
 * leaves the running scene in place.
 */
#include "engine/core/world.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/core/world_entries.h"

// World: loading, building and switching scenes.

namespace heft {

// --- scenes -------------------------------------------------------------------------------------

void World::setSceneSource(std::unique_ptr<SceneSource> source) { source_ = std::move(source); }

void World::loadScene(int index) {
  pending_ = std::make_unique<PendingSwitch>();
  pending_->index = index;
  pending_->op = std::make_shared<SceneLoadOperation>();
  pending_->op->index = index;
}

std::shared_ptr<SceneLoadOperation> World::loadSceneAsync(int index) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->index = index;
  if (!source_ || index < 0 || index >= source_->sceneCount()) {
    op->ok = false;
    op->isDone = true;
    op->error = "no scene with index " + std::to_string(index);
    log::error("loadSceneAsync: " + op->error);
    return op;
  }
  // Dropping an unfinished background load blocks here, since a future from std::async waits for
  // its task when destroyed.
  pending_ = std::make_unique<PendingSwitch>();
  pending_->index = index;
  pending_->async = true;
  pending_->op = op;
  // The thread holds a bare pointer, so the source must outlive the read.
  SceneSource* src = source_.get();
  pending_->future = std::async(std::launch::async, [src, index] {
    std::string err;
    auto data = src->prepare(index, err);
    return std::make_pair(data, err);
  });
  return op;
}

bool World::loadSceneNow(int index, std::string* error) {
  std::string err;
  auto fail = [&](const std::string& what) {
    log::error(what);
    if (error) *error = what;
    return false;
  };
  if (!source_ || index < 0 || index >= source_->sceneCount()) return fail("no scene with index " + std::to_string(index));
  auto data = source_->prepare(index, err);
  if (!data) return fail("scene " + std::to_string(index) + " could not be read: " + err);
  if (!buildScene(index, data, err)) return fail("scene " + std::to_string(index) + " could not be built: " + err);
  return true;
}

void World::unloadActiveScene() {
  // Modules are told while the scene's objects still exist.
  for (auto& m : modules_) m->sceneUnloading(*this);
  while (!active_->roots_.empty()) {
    GameObject* r = active_->roots_.back().get();
    markTree(*r);
    destroyNow(*r);
  }
  flushDestroyed();
}

bool World::buildScene(int index, const std::shared_ptr<void>& prepared, std::string& error) {
  unloadActiveScene();
  active_ = std::make_unique<Scene>(*this, source_->sceneName(index), index, true);
  // The batch holds back awake and onEnable until all objects are built. endBatch must run after a
  // failed build too, or the depth would stay raised and later callbacks would only queue up.
  beginBatch();
  bool ok = source_->build(*this, *active_, prepared, error);
  endBatch();
  // scaledClock runs on, because invokes of surviving objects keep their due times on it.
  time_.time = 0;
  accumulator_ = 0;  // a scene's physics steps fall on the same frames however it was reached
  return ok;
}

void World::switchScene() {
  if (!pending_) return;
  PendingSwitch& p = *pending_;
  std::shared_ptr<void> data;
  std::string err;
  if (p.async) {
    // A zero wait only polls; an unfinished read keeps pending_ for the next frame. With the flag
    // on, get() below blocks instead.
    if (!loadsFinishInTheirFrame_ && p.future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    auto result = p.future.get();
    data = result.first;
    err = result.second;
  } else if (!source_ || p.index < 0 || p.index >= source_->sceneCount()) {
    err = "no scene with index " + std::to_string(p.index);
  } else {
    data = source_->prepare(p.index, err);
  }
  // Copied out before the reset, which frees p. Clearing pending_ before the build lets an awake
  // in the new scene ask for another load without losing it.
  auto op = p.op;
  int index = p.index;
  pending_.reset();
  if (!data) {
    log::error("scene " + std::to_string(index) + " could not be loaded: " + err);
    op->ok = false;
    op->error = err;
    op->isDone = true;
    return;
  }
  op->progress = 0.9f;
  if (!buildScene(index, data, err)) {
    log::error("scene " + std::to_string(index) + " could not be built: " + err);
    op->ok = false;
    op->error = err;
  }
  op->progress = 1;
  op->isDone = true;
}

}  // namespace heft
