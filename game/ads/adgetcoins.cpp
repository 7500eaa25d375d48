/*
 * Marks the watch-ad button as used by changing two components on its own game object; each is
 * looked up and, if absent, logged separately.
 */
#include "game/ads/adgetcoins.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"

namespace heft::game {

void adgetcoins::fadeit() {
  if (auto* group = gameObject()->getComponent<CanvasGroup>()) group->alpha = kWatchedAlpha;
  else log::warning("adgetcoins on '" + gameObject()->path() + "' has no CanvasGroup to fade");
  // Dimming alone would not stop further presses, so the button is switched off too.
  if (auto* button = gameObject()->getComponent<Button>()) button->interactable = false;
  else log::warning("adgetcoins on '" + gameObject()->path() + "' has no Button to switch off");
}

}  // namespace heft::game
