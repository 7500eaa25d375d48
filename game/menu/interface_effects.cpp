/*
 * Small independent behaviours for the interface, of which the frame-rate display does the most
 * work. Its update counts frames and real time into windows. A finished window, the switch and
 * start all lead to refreshLabel, the one place here that writes the text.
 */
#include "game/menu/interface_effects.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/io/settings_store.h"
#include "engine/platform/platform.h"
#include "engine/render/animation.h"
#include "engine/render/render_module.h"
#include "engine/tween/easing.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace heft::game {

// --- uiMove ----------------------------------------------------------------------------------

void uiMove::lvInOut() {
  GameObject* g = lv.get();
  RectTransform* r = g ? g->getComponent<RectTransform>() : nullptr;
  if (!r) return;
  // The comparison is exact, so a press in mid-slide, say at y 600, sends the strip to 500
  // whichever way it was going.
  const float to = r->anchoredPosition.y == 500.f ? 785.f : 500.f;
  tween::anchorPosY(*r, to, 0.15f).setEase(Ease::InCubic);
}

// --- playbuttonanima -------------------------------------------------------------------------

void playbuttonanima::palyani() {
  auto* anim = gameObject()->getComponent<Animator>();
  if (!anim) return;
  if (!anim->defaultState.empty()) anim->play(anim->defaultState);
  else if (!anim->states.empty()) anim->play(anim->states.front().name);
}

// --- changeFps -------------------------------------------------------------------------------

void changeFps::start() { Platform::of(world()).setTargetFrameRate(60); }

// --- showFps ---------------------------------------------------------------------------------

void showFps::start() {
  // Shown when switched on in the settings, and whenever the game runs with --stats.
  const RenderModule* render = world().module<RenderModule>();
  const bool stats = render && render->settings().stats;
  // The scene's value of shown counts only while nothing is stored; stats forces the display on
  // without storing that.
  setShown(stats || SettingsStore::of(world()).getInt("showfps", shown ? 1 : 0) == 1);
}

void showFps::update() {
  ++m_FrameCount;
  timePassed += time().unscaledDeltaTime;
  if (timePassed > fpsMeasuringDelta) {
    // Divides by the time really passed, as a window overruns its length by part of a frame: 121
    // frames in 2.02 s give 59.9.
    m_FPS = float(m_FrameCount) / timePassed;
    m_FrameCount = 0;
    timePassed = 0;
    refreshLabel();
  }
}

void showFps::switchShown() {
  setShown(!shown);
  SettingsStore::of(world()).setInt("showfps", shown ? 1 : 0);
}

void showFps::setShown(bool on) {
  shown = on;
  // A label on this very object is left active, since switching it off would take this component's
  // object with it.
  if (Text* t = label.get(); t && t->gameObject() != gameObject()) t->gameObject()->setActive(on);
  if (GameObject* mark = onMark.get()) mark->setActive(on);
  refreshLabel();
}

void showFps::refreshLabel() {
  Text* t = label.get();
  if (!t || !shown) return;
  // Rewritten only when the whole number changed.
  const int fps = int(std::lround(m_FPS));
  if (fps == written_ && !t->text.empty()) return;
  written_ = fps;
  t->text = m_FPS > 0 ? std::to_string(fps) + " FPS" : "-- FPS";
}

}  // namespace heft::game
