/*
 * Counts the pointers holding it, then fires wired calls before a copy of the listeners, which may
 * add more.
 */
#include "engine/ui/event_trigger.h"

namespace heft {

void EventTrigger::onPointerDown(const PointerEvent&) {
  ++held_;
  onPointerDownCalls.invoke();
  const auto copy = down_;
  for (const auto& f : copy) f();
}

void EventTrigger::onPointerUp(const PointerEvent&) {
  if (held_ > 0) --held_;
  onPointerUpCalls.invoke();
  const auto copy = up_;
  for (const auto& f : copy) f();
}

}  // namespace heft
