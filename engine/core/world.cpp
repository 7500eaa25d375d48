#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <future>

#include "engine/core/invariant.h"
#include "engine/core/log.h"

namespace heft {

namespace {
constexpr double kClockEpsilon = 1e-6;  // float frame lengths summed in double: forgive rounding
}

struct World::RoutineEntry {
  uint64_t id = 0;
  Ref<Behaviour> owner;
  Handle ownerHandle;
  Routine::Handle root;
  bool running = false;
  bool stopRequested = false;
};

struct World::InvokeEntry {
  Ref<Behaviour> owner;
  Handle ownerHandle;
  std::string method;
  const MethodInfo* info = nullptr;
  double next = 0;
  double every = -1;
  bool dead = false;
};

struct World::PendingSwitch {
  int index = -1;
  bool async = false;
  std::shared_ptr<SceneLoadOperation> op;
  std::future<std::pair<std::shared_ptr<void>, std::string>> future;
};

World::World()
    : active_(std::make_unique<Scene>(*this, "untitled", -1, true)),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1, true)),
      store_(std::make_unique<Scene>(*this, "templates", -1, false)) {}

World::~World() {
  for (auto& e : routines_)
    if (e->root) e->root.destroy();
  routines_.clear();
  invokes_.clear();
  for (Scene* s : {active_.get(), persistent_.get(), store_.get()}) {
    while (!s->roots_.empty()) {
      GameObject* r = s->roots_.back().get();
      markTree(*r);
      destroyNow(*r);
    }
  }
  destroyQueue_.clear();
  destroyComponentQueue_.clear();
  for (auto& e : routines_)
    if (e->root) e->root.destroy();
  routines_.clear();
  modules_.clear();
}

// --- objects ------------------------------------------------------------------------------------

GameObject* World::createObjectIn(Scene& scene, std::string name) {
  std::unique_ptr<GameObject> g(new GameObject());
  GameObject* raw = g.get();
  raw->name_ = std::move(name);
  raw->world_ = this;
  raw->scene_ = &scene;
  raw->activeInHierarchy_ = scene.isLive();
  scene.roots_.push_back(std::move(g));
  raw->transform_ = static_cast<Transform*>(raw->attach(std::make_unique<Transform>(), nullptr, 0));
  return raw;
}

GameObject* World::createObject(std::string name, GameObject* parent) {
  if (!parent) return createObjectIn(*active_, std::move(name));
  std::unique_ptr<GameObject> g(new GameObject());
  GameObject* raw = g.get();
  raw->name_ = std::move(name);
  raw->world_ = this;
  raw->scene_ = parent->scene_;
  raw->parent_ = parent;
  raw->activeInHierarchy_ = parent->activeInHierarchy_;
  parent->children_.push_back(std::move(g));
  raw->transform_ = static_cast<Transform*>(raw->attach(std::make_unique<Transform>(), nullptr, 0));
  return raw;
}

void World::markTree(GameObject& g) {
  g.forEachInTree([&](GameObject& o) {
    if (!o.isDestroyed()) o.markDestroyed();
    for (auto& c : o.components_) {
      if (c->isBehaviour()) stopAllRoutines(static_cast<Behaviour&>(*c));
      c->markDestroyed();
    }
  });
}

void World::destroy(GameObject* g) {
  if (!g || g->isDestroyed()) return;
  markTree(*g);
  destroyQueue_.push_back(g);
}

void World::destroy(Component* c) {
  if (!c || c->isDestroyed()) return;
  if (c == c->gameObject()->transform()) {
    log::error("a Transform cannot be destroyed on its own; destroy its object instead");
    return;
  }
  if (c->isBehaviour()) stopAllRoutines(static_cast<Behaviour&>(*c));
  c->markDestroyed();
  destroyComponentQueue_.push_back(c);
}

void World::dontDestroyOnLoad(GameObject* g) {
  if (g && g->parent_) {
    log::warning("dontDestroyOnLoad works on root objects only: '" + g->path() + "'");
    return;
  }
  moveToScene(g, *persistent_);
}

void World::moveToScene(GameObject* g, Scene& scene) {
  if (!g || g->isDestroyed() || g->parent_ || g->scene_ == &scene) return;
  auto& from = g->scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == g; });
  if (it == from.end()) return;
  scene.roots_.push_back(std::move(*it));
  from.erase(it);
  g->forEachInTree([&](GameObject& o) { o.scene_ = &scene; });
  refreshTree(*g);
}

void World::teardownComponent(Component& c) {
  if (c.enabledDelivered_) {
    c.enabledDelivered_ = false;
    if (c.isBehaviour()) unregisterTicks(static_cast<Behaviour&>(c));
    c.onDisable();
  }
  if (c.isBehaviour()) {
    auto& b = static_cast<Behaviour&>(c);
    stopAllRoutines(b);
    cancelInvoke(b, {});
  }
}

void World::destroyNow(GameObject& g) {
  std::vector<GameObject*> tree;
  g.forEachInTree([&](GameObject& o) { tree.push_back(&o); });
  for (GameObject* o : tree) o->activeInHierarchy_ = false;
  for (GameObject* o : tree)
    for (auto& c : o->components_) teardownComponent(*c);
  for (GameObject* o : tree)
    for (auto& c : o->components_)
      if (c->awoken_) {
        c->awoken_ = false;
        c->onDestroy();
      }
  // Detach from the parent or the scene; this frees the tree.
  // Searched from the back: scenes are torn down last root first, so that is where it is.
  auto& v = g.parent_ ? g.parent_->children_ : g.scene_->roots_;
  auto it = std::find_if(v.rbegin(), v.rend(), [&](auto& p) { return p.get() == &g; });
  if (it != v.rend()) v.erase(std::next(it).base());
}

void World::flushDestroyed() {
  for (int round = 0; round < 64 && (!destroyQueue_.empty() || !destroyComponentQueue_.empty()); ++round) {
    std::vector<Component*> comps;
    comps.swap(destroyComponentQueue_);
    for (Component* c : comps) {
      GameObject* o = c->gameObject();
      if (o->isDestroyed()) continue;  // goes with its object below
      teardownComponent(*c);
      if (c->awoken_) {
        c->awoken_ = false;
        c->onDestroy();
      }
      auto it = std::find_if(o->components_.begin(), o->components_.end(), [&](auto& p) { return p.get() == c; });
      if (it != o->components_.end()) o->components_.erase(it);
    }
    std::vector<GameObject*> objs;
    objs.swap(destroyQueue_);
    // An object whose ancestor is also destroyed goes with that ancestor.
    std::vector<GameObject*> roots;
    for (GameObject* o : objs) {
      bool covered = false;
      for (GameObject* a = o->parent_; a; a = a->parent_)
        if (a->isDestroyed()) covered = true;
      if (!covered) roots.push_back(o);
    }
    for (GameObject* r : roots) destroyNow(*r);
  }
}

GameObject* World::find(std::string_view nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    std::string_view first = nameOrPath.substr(0, slash);
    for (Scene* s : {active_.get(), persistent_.get()}) {
      for (auto& r : s->roots_) {
        if (r->isDestroyed() || !r->activeInHierarchy_ || r->name_ != first) continue;
        GameObject* g = r->find(nameOrPath.substr(slash + 1));
        if (g && g->activeInHierarchy_ && !g->isDestroyed()) return g;
      }
    }
    return nullptr;
  }
  std::function<GameObject*(GameObject&)> walk = [&](GameObject& g) -> GameObject* {
    if (g.isDestroyed() || !g.activeInHierarchy_) return nullptr;
    if (g.name_ == nameOrPath) return &g;
    for (auto& c : g.children_)
      if (GameObject* f = walk(*c)) return f;
    return nullptr;
  };
  for (Scene* s : {active_.get(), persistent_.get()})
    for (auto& r : s->roots_)
      if (GameObject* f = walk(*r)) return f;
  return nullptr;
}

void World::forEachObject(const std::function<void(GameObject&)>& f, bool includeInactive) const {
  std::function<void(GameObject&)> walk = [&](GameObject& g) {
    if (g.isDestroyed() || (!includeInactive && !g.activeInHierarchy_)) return;
    f(g);
    for (size_t i = 0; i < g.children_.size(); ++i) walk(*g.children_[i]);
  };
  for (Scene* s : {active_.get(), persistent_.get()})
    for (size_t i = 0; i < s->roots_.size(); ++i) walk(*s->roots_[i]);
}

// --- lifecycle ----------------------------------------------------------------------------------

void World::beginBatch() { ++batchDepth_; }

void World::endBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  std::vector<Ref<Component>> queue;
  queue.swap(batchQueue_);
  for (auto& r : queue)
    if (Component* c = r.get()) syncComponent(*c);
}

void World::refreshTree(GameObject& root) {
  bool parentActive = root.parent_ ? root.parent_->activeInHierarchy_ : true;
  root.refreshActive(parentActive);
  std::vector<Ref<Component>> comps;
  root.forEachInTree([&](GameObject& g) {
    for (auto& c : g.components_) comps.emplace_back(c.get());
  });
  for (auto& r : comps)
    if (Component* c = r.get()) syncComponent(*c);
}

void World::syncComponent(Component& c) {
  if (batchDepth_ > 0) {
    batchQueue_.emplace_back(&c);
    return;
  }
  if (c.isDestroyed()) return;
  GameObject& g = *c.owner_;
  if (g.activeInHierarchy_ && !c.awoken_) {
    c.awoken_ = true;
    c.awake();
    if (c.isDestroyed()) return;
  }
  bool objActive = g.activeInHierarchy_ && !g.isDestroyed();
  bool want = objActive && c.enabled();
  if (want && !c.enabledDelivered_) {
    c.enabledDelivered_ = true;
    if (c.isBehaviour()) {
      auto& b = static_cast<Behaviour&>(c);
      registerTicks(b);
      if (!b.started_ && !b.pendingStart_) {
        b.pendingStart_ = true;
        pendingStarts_.emplace_back(&b);
      }
    }
    c.onEnable();
  } else if (!want && c.enabledDelivered_) {
    c.enabledDelivered_ = false;
    if (c.isBehaviour()) unregisterTicks(static_cast<Behaviour&>(c));
    c.onDisable();
  }
  if (!objActive && c.isBehaviour()) stopAllRoutines(static_cast<Behaviour&>(c));
}

void World::registerTicks(Behaviour& b) {
  static constexpr uint8_t bits[3] = {kTickUpdate, kTickLateUpdate, kTickFixedUpdate};
  for (int k = 0; k < 3; ++k)
    if ((b.tickMask_ & bits[k]) && b.listIndex_[k] < 0) {
      b.listIndex_[k] = int32_t(lists_[k].size());
      lists_[k].push_back(&b);
    }
}

void World::unregisterTicks(Behaviour& b) {
  for (int k = 0; k < 3; ++k)
    if (b.listIndex_[k] >= 0) {
      HEFT_ASSERT(size_t(b.listIndex_[k]) < lists_[k].size() && lists_[k][size_t(b.listIndex_[k])] == &b,
                  "a behaviour's place in a tick list names another");
      lists_[k][size_t(b.listIndex_[k])] = nullptr;
      b.listIndex_[k] = -1;
      listsDirty_ = true;
    }
}

void World::compactLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  for (int k = 0; k < 3; ++k) {
    auto& v = lists_[k];
    size_t w = 0;
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i]) {
        v[i]->listIndex_[k] = int32_t(w);
        v[w++] = v[i];
      }
    v.resize(w);
  }
}

void World::runStarts() {
  size_t n = pendingStarts_.size();
  if (n == 0) return;
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = pendingStarts_[i].get();
    if (!b) continue;
    b->pendingStart_ = false;
    if (!b->started_ && b->isActiveAndEnabled()) {
      b->started_ = true;
      if (b->tickMask_ & kTickStart) b->start();
    }
  }
  pendingStarts_.erase(pendingStarts_.begin(), pendingStarts_.begin() + long(n));
}

void World::runList(ListKind kind) {
  auto& v = lists_[kind];
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = v[i];
    if (!b || !b->started_ || b->isDestroyed()) continue;
    switch (kind) {
      case kUpdateList: b->update(); break;
      case kLateList: b->lateUpdate(); break;
      case kFixedList: b->fixedUpdate(); break;
    }
  }
}

// --- frame --------------------------------------------------------------------------------------

void World::tick(float unscaledSeconds) {
  inFrame_ = true;
  const float udt = std::clamp(unscaledSeconds, 0.f, time_.maxDeltaTime);
  time_.unscaledDeltaTime = udt;
  time_.realtimeSinceStartup += udt;
  const float sdt = udt * std::max(0.f, time_.timeScale);
  time_.deltaTime = sdt;
  time_.time += sdt;
  time_.scaledClock += sdt;

  for (auto& m : modules_) m->beginFrame(*this);
  runStarts();

  const float fixed = std::max(1e-4f, time_.fixedDeltaTime);
  accumulator_ += sdt;
  const int maxSteps = int(std::ceil(time_.maxDeltaTime / fixed)) + 1;
  for (int steps = 0; accumulator_ + kClockEpsilon >= fixed && steps < maxSteps; ++steps) {
    time_.inFixedStep = true;
    time_.deltaTime = fixed;
    runList(kFixedList);
    for (auto& m : modules_) m->physicsStep(*this, fixed);
    accumulator_ -= fixed;
  }
  if (accumulator_ < 0) accumulator_ = 0;
  if (accumulator_ > fixed) accumulator_ = std::fmod(accumulator_, double(fixed));  // dropped steps
  time_.inFixedStep = false;
  time_.deltaTime = sdt;
  time_.fixedAlpha = float(accumulator_ / fixed);

  runList(kUpdateList);
  runInvokes();
  runRoutines();
  for (auto& m : modules_) m->afterRoutines(*this);
  runList(kLateList);
  for (auto& m : modules_) m->render(*this);
  flushDestroyed();
  switchScene();
  compactLists();
  input_.endFrame();
  ++time_.frameCount;
  inFrame_ = false;
  for (auto& m : modules_) m->endFrame(*this);
}

// --- invokes ------------------------------------------------------------------------------------

void World::addInvoke(Behaviour& owner, std::string_view method, float delay, float every) {
  const TypeInfo* t = owner.typeInfo();
  const MethodInfo* m = t ? t->findMethod(method) : nullptr;
  if (!m) {
    log::error("invoke: no method '" + std::string(method) + "' on " + (t ? t->name : std::string("an unregistered type")) +
               " of '" + owner.gameObject()->path() + "'");
    return;
  }
  InvokeEntry e;
  e.owner = Ref<Behaviour>(&owner);
  e.ownerHandle = owner.handle();
  e.method = std::string(method);
  e.info = m;
  e.next = time_.scaledClock + std::max(0.f, delay);
  e.every = every;
  invokes_.push_back(std::move(e));
}

void World::cancelInvoke(Behaviour& owner, std::string_view method) {
  for (auto& e : invokes_)
    if (e.ownerHandle == owner.handle() && (method.empty() || e.method == method)) e.dead = true;
}

bool World::isInvoking(const Behaviour& owner, std::string_view method) const {
  for (auto& e : invokes_)
    if (!e.dead && e.ownerHandle == owner.handle() && (method.empty() || e.method == method)) return true;
  return false;
}

void World::runInvokes() {
  const size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    // Re-read by index each time: a call may add invokes and move the vector.
    for (int fired = 0; fired < 1000; ++fired) {
      InvokeEntry& e = invokes_[i];
      if (e.dead) break;
      Behaviour* b = e.owner.get();
      if (!b) {
        e.dead = true;
        break;
      }
      if (time_.scaledClock + kClockEpsilon < e.next) break;
      const MethodInfo* m = e.info;
      if (e.every > 0) e.next += e.every;
      else e.dead = true;
      m->call(*b, MethodArg{});
    }
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.dead; });
}

// --- routines -----------------------------------------------------------------------------------

RoutineHandle World::startRoutine(Behaviour& owner, Routine routine) {
  if (!routine) return {};
  if (owner.isDestroyed() || !owner.gameObject()->activeInHierarchy()) {
    log::warning("a routine cannot start on '" + owner.gameObject()->path() + "': the object is inactive");
    return {};
  }
  Routine::Handle h = routine.release();
  auto& p = h.promise();
  p.world = this;
  p.root = &p;
  p.leaf = h;
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutineId_++;
  entry->owner = Ref<Behaviour>(&owner);
  entry->ownerHandle = owner.handle();
  entry->root = h;
  RoutineEntry* e = entry.get();
  routines_.push_back(std::move(entry));
  e->running = true;
  h.resume();
  e->running = false;
  if (e->stopRequested || h.done()) {
    h.destroy();
    e->root = {};
    return {};
  }
  return {e->id};
}

void World::killRoutine(RoutineEntry& e) {
  if (!e.root) return;
  if (e.running) {
    e.stopRequested = true;
    return;
  }
  e.root.destroy();
  e.root = {};
}

void World::stopRoutine(Behaviour& owner, RoutineHandle h) {
  for (auto& e : routines_)
    if (e->id == h.id && e->ownerHandle == owner.handle()) killRoutine(*e);
}

void World::stopAllRoutines(Behaviour& owner) {
  for (auto& e : routines_)
    if (e->root && e->ownerHandle == owner.handle()) killRoutine(*e);
}

size_t World::routineCount() const {
  size_t n = 0;
  for (auto& e : routines_)
    if (e->root && !e->stopRequested) ++n;
  return n;
}

void World::runRoutines() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* e = routines_[i].get();
    if (!e->root) continue;
    Behaviour* b = e->owner.get();
    if (!b || !b->gameObject()->activeInHierarchy()) {
      killRoutine(*e);
      continue;
    }
    Routine::Handle leaf = e->root.promise().leaf;
    RoutineWait& w = leaf.promise().wait;
    if (time_.frameCount < w.resumeFrom) continue;
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::Kind::Frame: ready = true; break;
      case RoutineWait::Kind::Scaled: ready = time_.scaledClock + kClockEpsilon >= w.until; break;
      case RoutineWait::Kind::Realtime: ready = time_.realtimeSinceStartup + kClockEpsilon >= w.until; break;
      case RoutineWait::Kind::Until: ready = !w.predicate || w.predicate(); break;
    }
    if (!ready) continue;
    e->running = true;
    leaf.resume();
    e->running = false;
    if (e->stopRequested || e->root.done()) {
      e->root.destroy();
      e->root = {};
    }
  }
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return !e->root; });
}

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
  pending_ = std::make_unique<PendingSwitch>();
  pending_->index = index;
  pending_->async = true;
  pending_->op = op;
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
  beginBatch();
  bool ok = source_->build(*this, *active_, prepared, error);
  endBatch();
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
    if (!loadsFinishInTheirFrame_ && p.future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    auto result = p.future.get();
    data = result.first;
    err = result.second;
  } else if (!source_ || p.index < 0 || p.index >= source_->sceneCount()) {
    err = "no scene with index " + std::to_string(p.index);
  } else {
    data = source_->prepare(p.index, err);
  }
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
