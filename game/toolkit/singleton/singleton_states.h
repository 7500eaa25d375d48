#pragma once
// Per-world bookkeeping of the component singletons: for each singleton type, the instance that
// serves and whether it has been destroyed (after which no instance is handed out any more).

#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/module.h"
#include "engine/core/ref.h"

namespace heft {
class World;
}

namespace Tolva::Common::Singleton {

class SingletonStates final : public heft::Module {
 public:
  /// One singleton type's state in this world.
  struct Entry {
    heft::Ref<heft::Component> instance;  // the serving instance while it lives
    const heft::Component* raw = nullptr;  // the same, still known while it is being destroyed
    bool quitting = false;                 // the serving instance was destroyed
  };
  /// The world's states (added on first use).
  static SingletonStates& of(heft::World& world);
  /// The entry of a singleton type, by a key unique to the type.
  Entry& entry(const void* typeKey) { return entries_[typeKey]; }

 private:
  std::unordered_map<const void*, Entry> entries_;
};

}  // namespace Tolva::Common::Singleton
