#pragma once
// Button: fires its click handlers when clicked while interactable. Code may fire them too (the
// back key presses visible back buttons so), interactable or not, as a finger's click would.

#include <functional>
#include <vector>

#include "engine/assets/method_call.h"
#include "engine/ui/selectable.h"

namespace heft {

class Button final : public Selectable {
 public:
  /// Wired calls, fired in order (set in scene files).
  MethodCallList onClick;

  /// Fires the wired calls in order, then the code listeners.
  void fireClick();
  /// Adds a code listener (not copied with the object; add it again in awake).
  void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void removeAllListeners() { listeners_.clear(); }

  void onPointerClick(const PointerEvent& e) override;

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace heft
