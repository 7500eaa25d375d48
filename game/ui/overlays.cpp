/*
 * Shows and hides overlays by combining object activation, opacity fades and pointer blocking.
 * specialUI drives panels it refers to, gameInterface drives its own object, and startUI slides
 * two objects past each other. Delayed steps run as routines on the component, so they need its
 * object to be active. The flag `teaching` links the tutorial's in and out calls to the hint loop.
 */
#include "game/ui/overlays.h"

#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/common/panels.h"

namespace heft::game {
namespace {
constexpr float kFade = 0.3f;
}

// --- specialUI -----------------------------------------------------------------------------------

Routine specialUI::waitBlock(float seconds, Ref<GameObject> a, bool i) {
  // The object is looked up after the wait, so one that has gone by then is skipped.
  co_await wait(seconds);
  if (GameObject* g = a.get())
    if (auto* group = g->getComponent<CanvasGroup>()) group->blocksPointer = i;
}

Routine specialUI::teachyou() { return alternateHints(teaching, teachL, teachR, wait15); }

void specialUI::teachin() {
  // Set before the loop starts, because the loop runs only while the flag holds.
  teaching = true;
  startRoutine(teachyou());
  setActive(teachcamera, true);
  setActive(teach, true);
  // The delay equals the fade time, so the overlay begins to catch touches when it is fully
  // visible.
  startRoutine(waitBlock(0.3f, teach, true));
  fadeGroup(teach, 1, kFade, true);
}

void specialUI::teachOverPlay() {
  teaching = true;
  startRoutine(teachyou());
  setActive(teach, true);
  // Cleared at once instead of after a delay, so the player's steering is not interrupted while
  // the hints fade in.
  if (GameObject* g = teach.get())
    if (auto* group = g->getComponent<CanvasGroup>()) group->blocksPointer = false;
  fadeGroup(teach, 1, kFade, true);
}

void specialUI::teachout() {
  teaching = false;
  setActive(teachcamera, false);
  // The overlay object stays active after the fade; its opacity and pointer blocking are what get
  // turned off.
  startRoutine(waitBlock(0.3f, teach, false));
  fadeGroup(teach, 0, kFade, false);
}

void specialUI::deadin() {
  setActive(dead, true);
  fadeGroup(dead, 1, kFade, true);
}

void specialUI::deadout() {
  setActive(dead, false);
  fadeGroup(dead, 0, kFade, true);
}

void specialUI::set1in() {
  setActive(set1, true);
  fadeGroup(set1, 1, kFade, true);
}

void specialUI::set1out() {
  // Sets game time to normal speed whatever it was before. set2out leaves the time scale alone.
  world().time().timeScale = 1;
  setActive(set1, false);
  fadeGroup(set1, 0, kFade, true);
}

void specialUI::set2in() {
  setActive(set2, true);
  fadeGroup(set2, 1, kFade, true);
}

void specialUI::set2out() {
  setActive(set2, false);
  fadeGroup(set2, 0, kFade, true);
}

// --- gameInterface -------------------------------------------------------------------------------

Routine gameInterface::offAfter(float seconds) {
  co_await wait(seconds);
  gameObject()->setActive(false);
}

Routine gameInterface::offNextFrame() {
  co_await nextFrame();
  gameObject()->setActive(false);
}

void gameInterface::interfaceIn() {
  // A routine cannot run on an object that is off, so an inactive interface comes on at once
  // (a frame earlier than an active one would).
  gameObject()->setActive(true);
  // Undoes the opacity 0 that an earlier interfaceOut fades to.
  if (auto* group = gameObject()->getComponent<CanvasGroup>()) group->alpha = 1;
  if (auto* anim = gameObject()->getComponent<Animator>()) anim->play(anim->defaultState);
}

void gameInterface::interfaceOut() {
  // An object that is already off cannot run the routine, and has nothing left to switch off. The
  // 0.3 s matches the fade below, so the object goes off as the fade ends.
  if (gameObject()->activeInHierarchy()) startRoutine(offAfter(0.3f));
  fadeGroup(Ref<GameObject>(gameObject()), 0, 0.3f, true);
}

void gameInterface::interfaceOutRightnow() {
  // Same fade request as interfaceOut, but the object is off on the next frame instead of after
  // the fade.
  if (gameObject()->activeInHierarchy()) startRoutine(offNextFrame());
  fadeGroup(Ref<GameObject>(gameObject()), 0, 0.3f, true);
}

// --- startUI -------------------------------------------------------------------------------------

void startUI::slide(int axis, float startTo, float startAlpha, float otherTo, float otherAlpha,
                    const Ref<GameObject>& other) {
  // Objects with a RectTransform move by anchored position, others by local position. Axis 0 is x;
  // for a RectTransform any other value means y.
  auto move = [axis](const Ref<GameObject>& g, float to) {
    if (!g) return;
    if (auto* r = g->getComponent<RectTransform>()) {
      if (axis == 0) tween::anchorPosX(*r, to, 0.2f);
      else tween::anchorPosY(*r, to, 0.2f);
    } else {
      tween::moveLocalAxis(*g->transform(), axis, to, 0.2f);
    }
  };
  move(start, startTo);
  move(other, otherTo);
  fadeGroup(start, startAlpha, 0.2f, false);
  fadeGroup(other, otherAlpha, 0.2f, false);
}

// An In call sends the start menu away and brings the panel to 0; its Out call reverses both. Here
// the menu goes to y 2000 at opacity 0 while the level panel arrives at opacity 1, and levelOut
// returns the menu to 0 and parks the panel at -2000.
void startUI::levelIn() { slide(1, 2000, 0, 0, 1, level); }
void startUI::levelOut() { slide(1, 0, 1, -2000, 0, level); }
// Weapon and upgrade panels use the x axis with 1000 units, so the menu leaves to one side and the
// panel waits on the other.
void startUI::skinIn() { slide(0, -1000, 0, 0, 1, skin); }
void startUI::skinOut() { slide(0, 0, 1, 1000, 0, skin); }
void startUI::intensifyIn() { slide(0, -1000, 0, 0, 1, intensify); }
void startUI::intensifyOut() { slide(0, 0, 1, 1000, 0, intensify); }
void startUI::startGame() { world().loadScene(1); }

}  // namespace heft::game
