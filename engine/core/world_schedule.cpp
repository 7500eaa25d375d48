/*
 * Keeps delayed method calls and coroutines in two vectors and runs those that are due. Code
 * called from a pass may add, cancel or stop entries, so entries are flagged or emptied in place
 * and erased only after the pass, and a pass covers just the entries present when it began.
 * Invokes are timed on scaledClock, while a routine waits on the condition held in its leaf's
 * promise. Entries are matched to their behaviour by handle.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world_entries.h"

// World: the schedule of invokes (methods called by name after a delay) and routines.

namespace heft {

// --- invokes ------------------------------------------------------------------------------------

void World::addInvoke(Behaviour& owner, std::string_view method, float delay, float every) {
  // The name is resolved once, so a wrong one is logged when the invoke is added, not when it
  // falls due.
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
  // An empty name matches all of the owner's invokes. Entries are only flagged, because this may
  // be called from inside runInvokes.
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
      // The entry is brought up to date before the call, which may move the vector and leave e
      // dangling. It also lets the method cancel its own repeat.
      const MethodInfo* m = e.info;
      // A repeat catches up within one frame: with every 0.25, next 1.0 and the clock at 1.6 it
      // fires for 1.0, 1.25 and 1.5, then stops at 1.75. The loop allows at most 1000 calls per
      // entry and frame.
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
  // From here the entry owns the coroutine frame and must destroy it.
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
  // The entry lives on the heap, so this pointer holds even if the body starts other routines and
  // routines_ grows.
  RoutineEntry* e = entry.get();
  routines_.push_back(std::move(entry));
  e->running = true;
  // Runs the body at once up to its first suspension. One that finishes or is stopped by then
  // yields an empty handle, and its emptied entry is swept by runRoutines.
  h.resume();
  e->running = false;
  if (e->stopRequested || h.done()) {
    h.destroy();
    e->root = {};
    return {};
  }
  return {e->id};
}

// A coroutine may not be destroyed while it executes. A running one is only flagged, and the code
// that resumed it destroys it once control comes back.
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
  // Ids count up and are not reused, so the handle of a finished routine does not match a newer
  // one.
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
    // The leaf is what gets resumed, but the routine ends only when its root is done.
    Routine::Handle leaf = e->root.promise().leaf;
    RoutineWait& w = leaf.promise().wait;
    // Even a condition already met waits until frameCount reaches resumeFrom.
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

}  // namespace heft
