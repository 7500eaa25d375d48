/*
 * Maps weak handles to objects through one static slot table with a free list. A handle resolves
 * only while its generation equals the slot's, and releasing raises that generation, so old
 * handles fail even after the slot is reused.
 */
#include "engine/core/object.h"

#include <cassert>
#include <vector>

namespace heft {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct Table {
  std::vector<Slot> slots{1};  // slot 0 stays empty
  std::vector<uint32_t> freeList;
  uint32_t live = 0;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

Handle HandleTable::acquire(Object* object) {
  Table& t = table();
  uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = uint32_t(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].object = object;
  ++t.live;
  return {index, t.slots[index].generation};
}

void HandleTable::release(Handle h) {
  Table& t = table();
  if (h.index == 0 || h.index >= t.slots.size()) return;
  Slot& s = t.slots[h.index];
  // A destroyed object releases once when marked and again in its destructor. After {5, 1} is
  // released slot 5 is at generation 2, so the repeat stops here and cannot free a slot that now
  // holds another object.
  if (s.generation != h.generation) return;  // already released
  s.object = nullptr;
  ++s.generation;
  // Skips 0 on wrap-around, the generation of a default Handle.
  if (s.generation == 0) s.generation = 1;
  t.freeList.push_back(h.index);
  --t.live;
}

Object* HandleTable::resolve(Handle h) {
  Table& t = table();
  if (h.index == 0 || h.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[h.index];
  return s.generation == h.generation ? s.object : nullptr;
}

uint32_t HandleTable::liveCount() { return table().live; }

}  // namespace heft
