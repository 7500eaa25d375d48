#include "game/menu/level_button.h"

#include "game/flow/game_state_manager.h"
#include "game/save/new_save_manager.h"
#include "game/ui/ui_control.h"

namespace heft::game {
namespace {

void show(const Ref<GameObject>& g, bool on) {
  if (GameObject* o = g.get(); o && o->activeSelf() != on) o->setActive(on);
}

}  // namespace

void levelbutton::start() {
  if (!bu) bu = gameObject()->getComponent<Button>();
  check();
}

void levelbutton::update() {
  w -= time().deltaTime;
  if (w > 0) return;
  check();
  w = 0.3f;
}

bool levelbutton::hasTemplate() const {
  const gameStateManager* g = gsm.get();
  if (!g) return true;
  return lvindex >= 0 && size_t(lvindex) < g->levelPrefeb.size() && !g->levelPrefeb[size_t(lvindex)].empty();
}

void levelbutton::check() {
  if (!nsm) return;
  const bool buildable = hasTemplate();
  show(soonpic, !buildable);
  if (buildable && nsm->getRevivePoint(lvindex, 0)) {
    show(lockpic, false);
    if (bu) bu->interactable = true;
  } else if (bu) {
    bu->interactable = false;
  }
  show(current, nsm->nowsave.nowlevel == lvindex);
}

void levelbutton::playAfterFlight() {
  // The list's panel is hidden (and this object with it) before the flight ends, so the calls
  // are left to the two managers, in the order the play button uses.
  if (uiControl* u = uicon.get()) u->invoke("playGame", flightTime);
  if (gameStateManager* g = gsm.get()) g->invoke("playGame", flightTime);
}

}  // namespace heft::game
