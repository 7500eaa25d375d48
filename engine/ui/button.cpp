#include "engine/core/world.h"
#include "engine/ui/button.h"

#include "engine/ui/ui_module.h"

namespace heft {

void Button::fireClick() {
  onClick.invoke();
  // Copy: a listener may add or remove listeners.
  const std::vector<std::function<void()>> copy = listeners_;
  for (const auto& f : copy) f();
}

void Button::onPointerClick(const PointerEvent&) {
  if (!isInteractable()) return;
  if (auto* m = world().module<UiModule>()) {
    m->notifyClick();
    m->notifyPointerClick(*gameObject());
  }
  fireClick();
}

}  // namespace heft
