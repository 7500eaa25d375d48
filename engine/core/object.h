#pragma once
// Object: the base of GameObject and Component. Each object owns a slot in the handle table, so a
// Ref<T> to it (an index plus a generation) tests false as soon as the object is destroyed.

#include <cstdint>

namespace heft {

/// A weak identity: slot index and the generation the slot had when the handle was taken.
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const Handle&) const = default;
};

class Object;

/// The process-wide handle table. Slot 0 is never used, so a default Handle is null.
class HandleTable {
 public:
  /// Takes a free slot for the object.
  static Handle acquire(Object* object);
  /// Invalidates every handle to the slot (the object is going) and frees it for reuse.
  static void release(Handle h);
  /// The object a handle names, or nullptr if it was released.
  static Object* resolve(Handle h);
  /// Slots currently held (for leak checks in tests).
  static uint32_t liveCount();
};

/// Base of everything a Ref can point to.
class Object {
 public:
  Object() : handle_(HandleTable::acquire(this)) {}
  virtual ~Object() { HandleTable::release(handle_); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// This object's weak identity; stays the same for its whole life.
  Handle handle() const { return handle_; }
  /// True once destroy() marked the object (it goes at the end of the frame).
  bool isDestroyed() const { return destroyed_; }

 protected:
  /// Marks the object destroyed: every Ref to it tests false from now on.
  void markDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    HandleTable::release(handle_);
  }

 private:
  Handle handle_;
  bool destroyed_ = false;
};

}  // namespace heft
