/*
 * Moves control between nested routines and records what a suspended one waits for. Awaiting a
 * routine links it to its parent and jumps into it; its final suspend jumps back. The root's leaf
 * is updated at each switch, so it names the coroutine to resume, however deep the chain.
 */
#include "engine/core/routine.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace heft {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    // Hand control back to the routine that awaited this one.
    Handle parent = Handle::from_address(p.continuation.address());
    p.root->leaf = parent;
    return p.continuation;
  }
  // A root has nobody to return to, so control goes back to whoever resumed it.
  return std::noop_coroutine();
}

// The exception ends here after logging; the routine then reaches its final suspend, and an
// awaiting parent goes on as after a normal end.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log::error(std::string("routine threw: ") + e.what());
  } catch (...) {
    log::error("routine threw an unknown exception");
  }
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
  promise_type& pp = parent.promise();
  promise_type& cp = child.promise();
  cp.world = pp.world;
  cp.root = pp.root;
  cp.continuation = parent;
  pp.root->leaf = child;
  return child;
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
  Routine::promise_type& p = h.promise();
  p.wait = std::move(wait);
  if (p.world) {
    const Time& t = p.world->time();
    // Within frame 7 the earliest resume is frame 8; between frames, frameCount already names the
    // coming frame.
    p.wait.resumeFrom = p.world->inFrame() ? t.frameCount + 1 : t.frameCount;
    // Turns a duration into a clock value: 0.5 s at clock 12 becomes 12.5.
    if (p.wait.kind == RoutineWait::Kind::Scaled) p.wait.until += t.scaledClock;
    if (p.wait.kind == RoutineWait::Kind::Realtime) p.wait.until += t.realtimeSinceStartup;
  }
  p.root->leaf = h;
}

WaitAwaiter wait(float seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Scaled;
  w.until = seconds;
  return {std::move(w)};
}

WaitAwaiter waitRealtime(float seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Realtime;
  w.until = seconds;
  return {std::move(w)};
}

WaitAwaiter nextFrame() { return {RoutineWait{}}; }

WaitAwaiter waitUntil(std::function<bool()> predicate) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Until;
  w.predicate = std::move(predicate);
  return {std::move(w)};
}

}  // namespace heft
