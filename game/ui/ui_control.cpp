/*
 * Switches the game's screens and popups on and off with fades. Nearly all requests go through
 * show or hide, which keep one record per panel in pending_ with its running switch routine, its
 * fade and the state last asked for. A new request cancels the old one through replace before it
 * starts its own, so the latest call wins. Panels used while the game is frozen ask for unscaled
 * time; the settings methods also stop and restart the game clock.
 */
#include "game/ui/ui_control.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "game/common/panels.h"

namespace heft::game {
namespace {
// Length of the fades in seconds. If wait3 were shorter than this, a delayed hide would switch the
// panel off before its fade ended.
constexpr float kFade = 0.3f;
}

// The delay comes from wait3; the unnamed float is not read, which is why callers pass 0.
Routine uiControl::waitAble(float, Ref<GameObject> a, bool i) {
  co_await wait(wait3);
  setActive(a, i);
}

Routine uiControl::waitAbleRightnow(float, Ref<GameObject> a, bool i) {
  co_await nextFrame();
  setActive(a, i);
}

// Counts real time, so it also finishes while the time scale is 0.
Routine uiControl::waitAbleRealtime(Ref<GameObject> a, bool i) {
  co_await waitRealtime(wait3);
  setActive(a, i);
}

Routine uiControl::teachyou() { return alternateHints(teaching, teachL, teachR, wait15); }

uiControl::Pending& uiControl::replace(GameObject* panel) {
  for (Pending& p : pending_)
    if (p.panel == panel) {
      // Without this, a panel reopened soon after a hide would be switched off again when the old
      // delay ran out, and two fades would pull its opacity both ways.
      stopRoutine(p.switcher);
      p.switcher = {};
      p.fade.kill();
      return p;
    }
  pending_.push_back(Pending{panel, {}, {}, false});
  return pending_.back();
}

bool uiControl::showing(const Ref<GameObject>& panel) const {
  GameObject* g = panel.get();
  if (!g) return false;
  // The last request counts, not the object's state: a panel that is fading out is still active
  // but is reported as not showing. A panel with no record falls back to its active flag.
  for (const Pending& p : pending_)
    if (p.panel == g) return p.on;
  return g->activeSelf();
}

void uiControl::show(const Ref<GameObject>& panel, When when, bool fade, bool unscaled) {
  GameObject* g = panel.get();
  if (!g) return;
  Pending& p = replace(g);
  p.on = true;
  if (when == When::AtOnce) setActive(panel, true);
  else p.switcher = startRoutine(waitAbleRightnow(0, panel, true));
  // Without a fade the opacity stays where the cancelled one left it, so the caller has to restore
  // it, as buyrein does.
  if (fade) p.fade = fadeGroup(panel, 1, kFade, unscaled);
}

void uiControl::hide(const Ref<GameObject>& panel, When when, bool unscaled) {
  GameObject* g = panel.get();
  if (!g) return;
  Pending& p = replace(g);
  p.on = false;
  // NextFrame is tested first, so for such a hide `unscaled` affects the fade alone. Otherwise it
  // chooses the clock for both the delay and the fade, which keeps the two in step.
  if (when == When::NextFrame) p.switcher = startRoutine(waitAbleRightnow(0, panel, false));
  else if (unscaled) p.switcher = startRoutine(waitAbleRealtime(panel, false));
  else p.switcher = startRoutine(waitAble(0, panel, false));
  p.fade = fadeGroup(panel, 0, kFade, unscaled);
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
  // Goes off on the next frame, unlike the other panels' delayed hides, so it does not linger once
  // its camera is off.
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
// Comes on within the call instead of a frame later.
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
void uiControl::noadout() { hide(noad, When::After04, true); }
// About opens over the settings, which freeze the game: it closes on real time, or it would stay
// on, unseen, over the settings and take every press meant for them.
void uiControl::aboutin() {
  show(aboutus, When::NextFrame, true, true);
  setActive(aboutcamera, true);
}
void uiControl::aboutout() {
  hide(aboutus, When::After04, true);
  setActive(aboutcamera, false);
}
void uiControl::setin() {
  // The fade runs on unscaled time because the clock is stopped two lines below; on game time it
  // would stay at its starting opacity.
  show(setting1, When::AtOnce, true, true);
  log::debug("setin");
  world().time().timeScale = 0;
  setActive(giftpar, false);
}
void uiControl::setout() {
  setActive(giftpar, true);
  log::debug("setout");
  // Restarted before the hide, which waits and fades on game time and would not finish at time
  // scale 0.
  world().time().timeScale = 1;
  hide(setting1, When::After04, false);
}
void uiControl::set2in() {
  show(setting2, When::AtOnce, true, true);
  log::debug("setin");
  world().time().timeScale = 0;
  setActive(giftpar, false);
  // Unlike setin, this panel has a camera of its own, which set2out turns off again.
  setActive(setcamera, true);
}
void uiControl::set2out() {
  setActive(giftpar, true);
  setActive(setcamera, false);
  log::debug("setout");
  world().time().timeScale = 1;
  hide(setting2, When::After04, false);
}
void uiControl::teachin() {
  // Raised before the hint loop starts, as the loop depends on it; teachout lowers it to end the
  // loop.
  teaching = true;
  startRoutine(teachyou());
  setActive(teachcamera, true);
  show(teach, When::AtOnce, true, true);
}
void uiControl::teachout() {
  teaching = false;
  setActive(teachcamera, false);
  hide(teach, When::After04, false);
}
void uiControl::playGame() {
  // The menu stays active for wait3 while it fades and the play screen comes on next frame, so the
  // two overlap briefly.
  hide(INTERFACEUI, When::After04, false);
  show(PLAYUI, When::NextFrame, true, false);
}
void uiControl::menuInterfaceIn() { show(INTERFACEUI, When::NextFrame, true, true); }
void uiControl::closeOffers() {
  // Skips a panel that is closed or already closing, so its hide is not started a second time.
  if (showing(buyrevivep)) buyreout();
}

}  // namespace heft::game
