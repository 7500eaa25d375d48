#pragma once
// adgetcoins: on the level-passed panel's watch-ad button ("AD", with a Button and a CanvasGroup).
// fadeit greys the button out (opacity 0.5, not interactable) once its coin video was watched, so it
// can be watched once per level pass; passing a level restores it.

#include "engine/core/component.h"

namespace heft::game {

class adgetcoins : public Behaviour {
 public:
  /// Opacity of the button once its video was watched.
  static constexpr float kWatchedAlpha = 0.5f;
  /// Sets the button's group opacity to 0.5 and makes it non-interactive.
  void fadeit();
};

}  // namespace heft::game
