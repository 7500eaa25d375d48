/*
 * Creates objects, finds and moves them, and removes them in two phases. destroy marks a tree or
 * component at once and queues it; flushDestroyed later passes the queue through teardownComponent
 * and destroyNow, which deliver onDisable and onDestroy before the memory goes. Each object is
 * owned by its parent's children_ or its scene's roots_, so creating, moving and freeing come down
 * to editing those vectors. Searches and walks skip marked objects, which stay in place until the
 * flush.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/invariant.h"
#include "engine/core/log.h"

// World: creating, finding, moving and destroying objects and components.

namespace heft {

// --- objects ------------------------------------------------------------------------------------

GameObject* World::createObjectIn(Scene& scene, std::string name) {
  std::unique_ptr<GameObject> g(new GameObject());
  GameObject* raw = g.get();
  raw->name_ = std::move(name);
  raw->world_ = this;
  raw->scene_ = &scene;
  // In a scene that is not live the object starts inactive, and syncComponent awakes nothing on an
  // inactive object.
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

// Only marks; the caller then queues the root or calls destroyNow. Routines are stopped here
// instead of at the flush, so a suspended one is not resumed on a marked object.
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
  // dontDestroyOnLoad passes null through to here, where it is ignored like a marked object, a
  // child or an object already in that scene.
  if (!g || g->isDestroyed() || g->parent_ || g->scene_ == &scene) return;
  auto& from = g->scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == g; });
  if (it == from.end()) return;
  // Only the owning pointer moves, so the object's address and raw pointers to it stay valid. The
  // two vectors are different ones, so the push does not disturb the iterator.
  scene.roots_.push_back(std::move(*it));
  from.erase(it);
  g->forEachInTree([&](GameObject& o) { o.scene_ = &scene; });
  refreshTree(*g);
}

// Pairs onDisable with a delivered onEnable, so a component that was never enabled gets neither.
// The empty name passed to cancelInvoke cancels all of the behaviour's invokes.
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
  // A flat list is taken before the callbacks, which may alter the tree. Separate passes let each
  // callback see the whole tree as inactive, and deliver onDisable across the tree before the
  // first onDestroy.
  std::vector<GameObject*> tree;
  g.forEachInTree([&](GameObject& o) { tree.push_back(&o); });
  for (GameObject* o : tree) o->activeInHierarchy_ = false;
  for (GameObject* o : tree)
    for (auto& c : o->components_) teardownComponent(*c);
  for (GameObject* o : tree)
    for (auto& c : o->components_)
      if (c->awoken_) {
        // onDestroy answers awake: a component that never awoke is freed without it.
        c->awoken_ = false;
        c->onDestroy();
      }
  // Detach from the parent or the scene; this frees the tree.
  // Searched from the back: scenes are torn down last root first, so that is where it is.
  auto& v = g.parent_ ? g.parent_->children_ : g.scene_->roots_;
  auto it = std::find_if(v.rbegin(), v.rend(), [&](auto& p) { return p.get() == &g; });
  // Turns the reverse iterator into a forward one: for c in {a, b, c}, it.base() is end(), while
  // next(it).base() points at c itself.
  if (it != v.rend()) v.erase(std::next(it).base());
}

void World::flushDestroyed() {
  // Callbacks may destroy more, which lands in the emptied queues and is taken in the next round.
  // After 64 rounds the rest stays queued for the next flush, so callbacks that keep destroying
  // new objects cannot hang the frame.
  for (int round = 0; round < 64 && (!destroyQueue_.empty() || !destroyComponentQueue_.empty()); ++round) {
    std::vector<Component*> comps;
    // Components go before objects, because gameObject() must still point at living memory when
    // the queue is read.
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
    // Destroying a child and then its parent queues both. The child is skipped here, since freeing
    // the parent frees it too and a second destroyNow would use a dangling pointer.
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
        // A root with the right name may lack the rest of the path, so a miss goes on to the next
        // root of that name.
        GameObject* g = r->find(nameOrPath.substr(slash + 1));
        if (g && g->activeInHierarchy_ && !g->isDestroyed()) return g;
      }
    }
    return nullptr;
  }
  std::function<GameObject*(GameObject&)> walk = [&](GameObject& g) -> GameObject* {
    // An inactive object hides its whole subtree. The walk is depth first, so a deep match under
    // an earlier root wins over a later root.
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
    // Indexed with the size read anew each time, because f may add children and move the vector;
    // those are visited too.
    for (size_t i = 0; i < g.children_.size(); ++i) walk(*g.children_[i]);
  };
  for (Scene* s : {active_.get(), persistent_.get()})
    for (size_t i = 0; i < s->roots_.size(); ++i) walk(*s->roots_[i]);
}

}  // namespace heft
