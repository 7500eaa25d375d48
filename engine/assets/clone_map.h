#pragma once
// CloneMap: while a tree is copied, maps each original object and component to its copy, so that
// references inside the copied tree point into the copy and references outside stay as they are.

#include <unordered_map>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace heft {

class CloneMap {
 public:
  /// Records that `copy` is the clone of `original`.
  void add(const Object& original, Object& copy) { map_[key(original.handle())] = &copy; }
  /// The clone of the object a handle names, or nullptr if it was not part of the copy.
  Object* find(Handle original) const {
    auto it = map_.find(key(original));
    return it == map_.end() ? nullptr : it->second;
  }
  /// A reference remapped into the copy (unchanged if it points outside).
  template <class T>
  Ref<T> remap(const Ref<T>& r) const {
    if (Object* o = find(r.handle())) return Ref<T>(static_cast<T*>(o));
    return r;
  }

 private:
  static uint64_t key(Handle h) { return (uint64_t(h.index) << 32) | h.generation; }
  std::unordered_map<uint64_t, Object*> map_;
};

}  // namespace heft
