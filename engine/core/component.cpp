/*
 * Passes what a component or behaviour asks for on to its owning object and, through that, to the
 * world, which holds the routines and pending invokes. Of these calls, only isActiveAndEnabled
 * checks for a missing owner; the others need a component that GameObject has already attached.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace heft {

Transform* Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
const Time& Component::time() const { return owner_->world().time(); }
const Input& Component::input() const { return owner_->world().input(); }

bool Component::isActiveAndEnabled() const {
  return !isDestroyed() && owner_ && owner_->activeInHierarchy() && enabled();
}

void Behaviour::setEnabled(bool on) {
  // Setting the value it already has returns here, so syncComponent runs only on a real change.
  if (enabled_ == on) return;
  enabled_ = on;
  world().syncComponent(*this);
}

RoutineHandle Behaviour::startRoutine(Routine r) { return world().startRoutine(*this, std::move(r)); }
void Behaviour::stopRoutine(RoutineHandle h) { world().stopRoutine(*this, h); }
void Behaviour::stopAllRoutines() { world().stopAllRoutines(*this); }
// The period of -1 marks a call that does not repeat; invokeRepeating hands its real period to the
// same addInvoke.
void Behaviour::invoke(std::string_view m, float delay) { world().addInvoke(*this, m, delay, -1.f); }
void Behaviour::invokeRepeating(std::string_view m, float first, float every) {
  world().addInvoke(*this, m, first, every);
}
void Behaviour::cancelInvoke() { world().cancelInvoke(*this, {}); }
void Behaviour::cancelInvoke(std::string_view m) { world().cancelInvoke(*this, m); }
bool Behaviour::isInvoking(std::string_view m) const { return world().isInvoking(*this, m); }

}  // namespace heft
