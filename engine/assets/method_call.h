#pragma once
// MethodCall: one entry of interface wiring, as a scene file writes it: a target object, the
// registered type of a component on it, one of its registered methods, and an optional argument.
// Buttons' click handlers and press/release triggers hold lists of these.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace heft {

struct MethodCall {
  Ref<GameObject> target;
  std::string component;  // registered type name
  std::string method;     // registered method name
  MethodArg arg;
  /// Runs the call; logs and returns false if the target, component or method is missing.
  bool invoke() const;
};

/// An ordered list of calls (fired in order).
struct MethodCallList {
  std::vector<MethodCall> calls;
  /// Fires every call in order; code may also add calls at run time.
  void invoke() const;
  /// Adds a call to a component's registered method.
  void add(Component& target, std::string method, MethodArg arg = {});
  bool empty() const { return calls.empty(); }
};

}  // namespace heft
