#pragma once
// StepBodySet: the bodies a zone or pad has already acted on in this physics step. Contact events
// come once per collider pair, and our weapons carry their colliders on several parts; without this
// a five-part weapon would feel a zone's force five times.

#include <array>
#include <cstddef>

#include "engine/core/object.h"

namespace heft::game {

class StepBodySet {
 public:
  /// Forgets every body (call at the start of each physics step, in fixedUpdate).
  void clear() { count_ = 0; }
  /// True the first time a body is offered since the last clear; false for a repeat. A body beyond
  /// the set's capacity is always accepted (acted on once per collider, as before).
  bool firstTime(Handle body) {
    for (size_t i = 0; i < count_; ++i)
      if (seen_[i] == body) return false;
    if (count_ < seen_.size()) seen_[count_++] = body;
    return true;
  }

 private:
  std::array<Handle, 16> seen_{};
  size_t count_ = 0;
};

}  // namespace heft::game
