#pragma once
// Ref<T>: a weak handle to a GameObject or Component. It compares equal to null once its object is
// destroyed, so "empty or destroyed" is one test: if (!ref). Keep Refs across frames, never raw
// pointers.

#include <type_traits>

#include "engine/core/invariant.h"
#include "engine/core/object.h"

namespace heft {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// A handle to a live object (nullptr or a destroyed object give a null Ref).
  Ref(T* object) {
    if (object && !object->isDestroyed()) handle_ = object->handle();
  }
  /// Converts from a Ref to a derived type.
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  /// The object, or nullptr if the handle is empty or its object was destroyed.
  T* get() const {
    Object* o = HandleTable::resolve(handle_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  /// The object; it must be live (test with `if (ref)` first: a dead one is a fault).
  T* operator->() const {
    T* o = get();
    HEFT_ASSERT(o, "an empty or dead Ref is dereferenced");
    return o;
  }
  /// The object; it must be live.
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }

  /// The raw handle (for maps and remapping copies).
  Handle handle() const { return handle_; }
  /// Builds a Ref from a raw handle that is known to name a T.
  static Ref fromHandle(Handle h) {
    Ref r;
    r.handle_ = h;
    return r;
  }

  /// Two Refs are equal when they name the same live object, or are both null.
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  Handle handle_{};
};

}  // namespace heft
