#pragma once
// The world's private bookkeeping entries (a routine, an invoke, a scene switch in waiting), shared
// by the files that implement World; nothing outside engine/core includes this.

#include <future>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/world.h"

namespace heft {

/// Frame lengths are floats summed in double: the clocks forgive this much rounding.
inline constexpr double kClockEpsilon = 1e-6;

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

}  // namespace heft
