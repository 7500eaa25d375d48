#pragma once
// Exact type tests for the final interface components, used by layout on every object every frame.
// Comparing type_info addresses skips the name comparison that operator== falls back on for
// types that differ (almost every test here); the engine links statically, so each type has one
// type_info object.

#include <typeinfo>

#include "engine/core/component.h"

namespace heft {

template <class T>
bool isExactly(const Component& c) {
  return &typeid(c) == &typeid(T);
}

}  // namespace heft
