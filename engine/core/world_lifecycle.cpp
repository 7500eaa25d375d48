/*
 * Brings component callbacks in line with object state and keeps the lists that each frame walks.
 * refreshTree recomputes the active flags and hands the components to syncComponent, which
 * delivers awake, onEnable and onDisable, registers ticks and queues the first start. While a
 * batch is open it only queues the component, and the outermost endBatch replays the queue.
 * Unregistering leaves a null slot so that a walk in progress keeps its indexes; compactLists
 * closes the gaps later.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/invariant.h"
#include "engine/core/log.h"

// World: batches of activation, the enable/disable of components, start and the tick lists.

namespace heft {

// --- lifecycle ----------------------------------------------------------------------------------

void World::beginBatch() { ++batchDepth_; }

void World::endBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  // Swapped out first, because a callback may open a batch of its own and append to batchQueue_
  // during this walk.
  std::vector<Ref<Component>> queue;
  queue.swap(batchQueue_);
  for (auto& r : queue)
    if (Component* c = r.get()) syncComponent(*c);
}

void World::refreshTree(GameObject& root) {
  bool parentActive = root.parent_ ? root.parent_->activeInHierarchy_ : true;
  root.refreshActive(parentActive);
  // Collected as Refs before any callback runs, since a callback may destroy components or change
  // the tree.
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
  // Read after awake, which may have disabled the component or deactivated its object. Both
  // delivered flags are set before their callback, so a nested sync does not deliver it twice.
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
  // Deactivating the object stops its routines; disabling only the component does not.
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
    // Slides live entries down in order and updates their stored places: in {a, null, b}, b moves
    // from index 2 to 1.
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i]) {
        v[i]->listIndex_[k] = int32_t(w);
        v[w++] = v[i];
      }
    v.resize(w);
  }
}

void World::runStarts() {
  // Starts queued by start() itself lie past n and wait for the next frame.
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
  // Behaviours registered during the walk are appended past n, so their first call comes in a
  // later pass.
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

}  // namespace heft
