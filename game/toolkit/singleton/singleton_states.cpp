/*
 * Finds the world's SingletonStates module or adds it on first request, so the component
 * singletons of one world share their entries.
 */
#include "game/toolkit/singleton/singleton_states.h"

#include "engine/core/world.h"

namespace Tolva::Common::Singleton {

SingletonStates& SingletonStates::of(heft::World& world) {
  if (auto* m = world.module<SingletonStates>()) return *m;
  return world.addModule<SingletonStates>();
}

}  // namespace Tolva::Common::Singleton
