#include "game/ui/ui_control.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "game/common/panels.h"

namespace heft::game {
namespace {
constexpr float kFade = 0.3f;
}

Routine uiControl::waitAble(float, Ref<GameObject> a, bool i) {
  co_await wait(wait3);
  setActive(a, i);
}

Routine uiControl::waitAbleRightnow(float, Ref<GameObject> a, bool i) {
  co_await nextFrame();
  setActive(a, i);
}

Routine uiControl::waitAbleRealtime(Ref<GameObject> a, bool i) {
  co_await waitRealtime(wait3);
  setActive(a, i);
}

Routine uiControl::teachyou() { return alternateHints(teaching, teachL, teachR, wait15); }

void uiControl::show(const Ref<GameObject>& panel, When when, bool fade, bool unscaled) {
  if (when == When::AtOnce) setActive(panel, true);
  else startRoutine(waitAbleRightnow(0, panel, true));
  if (fade) fadeGroup(panel, 1, kFade, unscaled);
}

void uiControl::hide(const Ref<GameObject>& panel, When when, bool unscaled) {
  if (when == When::NextFrame) startRoutine(waitAbleRightnow(0, panel, false));
  else startRoutine(waitAble(0, panel, false));
  fadeGroup(panel, 0, kFade, unscaled);
}

void uiControl::startin() { show(startInterface, When::NextFrame, true, false); }
void uiControl::startout() { hide(startInterface, When::After04, false); }
void uiControl::powerin() {
  setActive(powerpar, true);
  show(powerUp, When::NextFrame, true, false);
}
void uiControl::powerout() {
  setActive(powerpar, false);
  hide(powerUp, When::After04, false);
}
void uiControl::skinin() {
  show(skin, When::NextFrame, true, false);
  setActive(skincamera, true);
}
void uiControl::skinout() {
  hide(skin, When::NextFrame, false);
  setActive(skincamera, false);
}
void uiControl::levelin() { show(Level, When::NextFrame, true, false); }
void uiControl::levelout() { hide(Level, When::After04, false); }
void uiControl::playin() { show(playinterface, When::NextFrame, true, false); }
void uiControl::playout() { hide(playinterface, When::After04, false); }
void uiControl::playuiin() { show(playui, When::NextFrame, true, true); }
void uiControl::playuiout() { hide(playui, When::After04, true); }
void uiControl::deadin() { show(dead, When::NextFrame, true, true); }
void uiControl::deadout() { hide(dead, When::After04, true); }
void uiControl::revivein() { show(revive, When::NextFrame, true, true); }
void uiControl::reviveout() { hide(revive, When::After04, true); }
void uiControl::buyrein() {
  show(buyrevivep, When::NextFrame, false, false);
  // The panel's own opacity is not raised by the show; bring it back if an earlier hide left it
  // at 0, or the panel would be invisible the second time it opens.
  if (GameObject* g = buyrevivep.get())
    if (auto* group = g->getComponent<CanvasGroup>()) group->alpha = 1;
}
void uiControl::buyreout() { hide(buyrevivep, When::After04, true); }
void uiControl::passin() { show(passlv, When::AtOnce, true, false); }
void uiControl::passout() { hide(passlv, When::After04, false); }
void uiControl::nocoinin() { show(nocoins, When::NextFrame, true, true); }
void uiControl::nocoinout() { hide(nocoins, When::After04, true); }
void uiControl::getcoinin() { show(getcoin, When::NextFrame, true, false); }
void uiControl::getcoinout() { hide(getcoin, When::After04, false); }
// The no-ad panel also answers the death panel's and the revive-point purchase's watch-ad buttons,
// which are pressed while the game is frozen: it fades and goes away on real time, or it would sit
// unseen over those panels and take their presses.
void uiControl::noadin() { show(noad, When::NextFrame, true, true); }
void uiControl::noadout() {
  startRoutine(waitAbleRealtime(noad, false));
  fadeGroup(noad, 0, kFade, true);
}
void uiControl::aboutin() {
  startRoutine(waitAbleRightnow(0, aboutus, true));
  setActive(aboutcamera, true);
  fadeGroup(aboutus, 1, kFade, true);
}
void uiControl::aboutout() {
  startRoutine(waitAble(0, aboutus, false));
  setActive(aboutcamera, false);
  fadeGroup(aboutus, 0, kFade, true);
}
void uiControl::setin() {
  setActive(setting1, true);
  log::debug("setin");
  world().time().timeScale = 0;
  setActive(giftpar, false);
  fadeGroup(setting1, 1, kFade, true);
}
void uiControl::setout() {
  startRoutine(waitAble(0, setting1, false));
  setActive(giftpar, true);
  log::debug("setout");
  world().time().timeScale = 1;
  fadeGroup(setting1, 0, kFade, false);
}
void uiControl::set2in() {
  setActive(setting2, true);
  log::debug("setin");
  world().time().timeScale = 0;
  setActive(giftpar, false);
  setActive(setcamera, true);
  fadeGroup(setting2, 1, kFade, true);
}
void uiControl::set2out() {
  startRoutine(waitAble(0, setting2, false));
  setActive(giftpar, true);
  setActive(setcamera, false);
  log::debug("setout");
  world().time().timeScale = 1;
  fadeGroup(setting2, 0, kFade, false);
}
void uiControl::teachin() {
  setActive(teach, true);
  teaching = true;
  startRoutine(teachyou());
  setActive(teachcamera, true);
  fadeGroup(teach, 1, kFade, true);
}
void uiControl::teachout() {
  startRoutine(waitAble(0, teach, false));
  teaching = false;
  setActive(teachcamera, false);
  fadeGroup(teach, 0, kFade, false);
}
void uiControl::playGame() {
  startRoutine(waitAble(0, INTERFACEUI, false));
  fadeGroup(INTERFACEUI, 0, kFade, false);
  startRoutine(waitAbleRightnow(0, PLAYUI, true));
  fadeGroup(PLAYUI, 1, kFade, false);
}

}  // namespace heft::game
