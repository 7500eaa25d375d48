/*
 * Runs fades, flickers and zooms as coroutines that change one object a little each frame. The
 * public functions wrap their target in a Ref and hand a coroutine to RoutineController::Run. The
 * coroutine waits for a frame, checks the Ref because the target may have gone meanwhile, adds the
 * animation time and writes a blended value. Those that take a handler write the exact final value
 * before calling it, and skip the call when the target has gone. Overlapping effects on one object
 * are not coordinated here, so they overwrite each other's values.
 */
#include "game/toolkit/effects/effects.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "game/toolkit/animation/time_manager.h"
#include "game/toolkit/effects/routine_controller.h"

namespace Tolva {
namespace {

using heft::Color;
using heft::Ref;

float animDt(heft::World& w) { return TimeManager::AnimDeltaTime(w.time()); }

/// One leg of a flicker: from `from` to `to` over `d` (nothing when d ≤ 0).
heft::Routine colourLeg(heft::World& w, Ref<heft::SpriteRenderer> spr, Color from, Color to, float d) {
  float t = 0;
  while (d > 0 && t < d) {
    co_await heft::nextFrame();
    if (!spr) co_return;
    t += animDt(w);
    // The ratio is capped at 1 because the last frame can overshoot: with d = 0.5 and t = 0.52 the
    // leg still ends on `to`.
    spr->color = heft::lerp(from, to, std::min(t / d, 1.f));
  }
}

// The Ref, colour and handler come by value so that the coroutine frame keeps its own copies
// across waits; the world is held by reference and must outlive the routine.
heft::Routine flicker(heft::World& w, Ref<heft::SpriteRenderer> spr, int count, float d, Color hide,
                      std::function<void()> done) {
  const Color start = spr->color;
  const Color white(1, 1, 1, 1);
  for (int i = 0; i < count && d > 0; ++i) {
    co_await colourLeg(w, spr, white, hide, d);
    // colourLeg also returns when the sprite has gone, so the Ref must be tested again before the
    // next leg or the restore below uses it.
    if (!spr) co_return;
    co_await colourLeg(w, spr, hide, white, d);
    if (!spr) co_return;
  }
  // The last leg ends on white, so the saved colour is put back here; when count or d is 0 or
  // below, the loop is skipped and this happens at once.
  spr->color = start;
  if (done) done();
}

heft::Routine spriteFade(heft::World& w, Ref<heft::SpriteRenderer> spr, float targetAlpha, float d,
                         std::function<void()> done) {
  const Color from = spr->color;
  Color to = from;
  // Only alpha differs between the two ends, but each frame writes the whole colour, so a tint set
  // elsewhere during the fade is overwritten.
  to.a = targetAlpha;
  float t = 0;
  while (d > 0 && t < d) {
    co_await heft::nextFrame();
    if (!spr) co_return;
    t += animDt(w);
    spr->color = heft::lerp(from, to, std::min(t / d, 1.f));
  }
  spr->color = to;
  if (done) done();
}

heft::Routine groupFade(heft::World& w, Ref<heft::CanvasGroup> g, float target, float d, float delay,
                        std::function<void()> done) {
  // Read before the delay, so a change of opacity during the wait does not move the starting
  // point; zoom reads its start after the wait.
  const float from = g->alpha;
  float t = 0;
  while (t < delay) {
    co_await heft::nextFrame();
    if (!g) co_return;
    t += animDt(w);
  }
  t = 0;
  while (d > 0 && t < d) {
    co_await heft::nextFrame();
    if (!g) co_return;
    t += animDt(w);
    g->alpha = from + (target - from) * std::min(t / d, 1.f);
  }
  g->alpha = target;
  if (done) done();
}

heft::Routine flickerKeep(heft::World& w, Ref<heft::CanvasGroup> g, float d, heft::Vec2 range) {
  const float lo = range.x, hi = range.y;
  if (d <= 0) {  // no time to pulse in: rest at the top
    g->alpha = hi;
    co_return;
  }
  float start = g->alpha;
  // The first rise starts part-way through its time, in proportion to the current opacity: with
  // range 0.2 to 0.8, d = 2 and alpha 0.5, t starts at 1 and one second remains. A zero sum starts
  // at 0 instead of dividing by zero.
  float t = (lo + hi) != 0 ? d * start / (hi + lo) : 0;
  bool up = true;
  while (true) {
    co_await heft::nextFrame();
    if (!g) co_return;
    t += animDt(w);
    g->alpha = start + ((up ? hi : lo) - start) * std::min(t / d, 1.f);
    // The end just reached becomes the start of the next leg in the other direction; time beyond d
    // is dropped, not carried over.
    if (t >= d) {
      t = 0;
      up = !up;
      start = g->alpha;
    }
  }
}

heft::Routine zoom(heft::World& w, Ref<heft::Transform> tf, heft::Vec3 to, float d, float delay,
                   std::function<void()> done) {
  float t = 0;
  while (t < delay) {
    co_await heft::nextFrame();
    if (!tf) co_return;
    t += animDt(w);
  }
  const heft::Vec3 from = tf->localScale();
  t = 0;
  while (d > 0 && t < d) {
    co_await heft::nextFrame();
    if (!tf) co_return;
    t += animDt(w);
    tf->setLocalScale(from + (to - from) * std::min(t / d, 1.f));
  }
  tf->setLocalScale(to);
  if (done) done();
}

}  // namespace

heft::RoutineHandle RendererExtension::Flicker(heft::SpriteRenderer& spr, int count, float duration,
                                               std::function<void()> finishedHandler) {
  Color hide = spr.color;
  hide.a = 0.35f;
  return Flicker(spr, count, duration, hide, std::move(finishedHandler));
}

heft::RoutineHandle RendererExtension::Flicker(heft::SpriteRenderer& spr, int count, float duration, Color hideColor,
                                               std::function<void()> finishedHandler) {
  heft::World& w = spr.world();
  return Controllers::RoutineController::Run(w, flicker(w, Ref<heft::SpriteRenderer>(&spr), count, duration, hideColor,
                                                        std::move(finishedHandler)));
}

heft::RoutineHandle RendererExtension::FadeIn(heft::SpriteRenderer& spr, float duration, std::function<void()> h) {
  heft::World& w = spr.world();
  return Controllers::RoutineController::Run(w, spriteFade(w, Ref<heft::SpriteRenderer>(&spr), 1, duration, std::move(h)));
}

heft::RoutineHandle RendererExtension::FadeOut(heft::SpriteRenderer& spr, float duration, std::function<void()> h) {
  heft::World& w = spr.world();
  return Controllers::RoutineController::Run(w, spriteFade(w, Ref<heft::SpriteRenderer>(&spr), 0, duration, std::move(h)));
}

heft::RoutineHandle RendererExtension::FadeOut(heft::CanvasGroup& cR, float duration, float delay, std::function<void()> cb) {
  heft::World& w = cR.world();
  return Controllers::RoutineController::Run(w, groupFade(w, Ref<heft::CanvasGroup>(&cR), 0, duration, delay, std::move(cb)));
}

heft::RoutineHandle RendererExtension::FadeIn(heft::CanvasGroup& cR, float duration, float delay, float alpha,
                                              std::function<void()> cb) {
  heft::World& w = cR.world();
  return Controllers::RoutineController::Run(w, groupFade(w, Ref<heft::CanvasGroup>(&cR), alpha, duration, delay, std::move(cb)));
}

// With a positive duration the pulse runs until the group goes or the routine is stopped, so keep
// the handle for RoutineController::StopAnim.
heft::RoutineHandle RendererExtension::FlickerKeep(heft::CanvasGroup& cR, float duration, heft::Vec2 alphaRange) {
  heft::World& w = cR.world();
  return Controllers::RoutineController::Run(w, flickerKeep(w, Ref<heft::CanvasGroup>(&cR), duration, alphaRange));
}

// The target is fixed at the call, before any delay: scale 1.5 with `times` 2 aims for 3 even if
// the scale changes during the wait.
void TransformExtension::Zoom(heft::Transform& tf, float times, float duration, float delay, std::function<void()> h) {
  Zoom(tf, tf.localScale() * times, duration, delay, std::move(h));
}

void TransformExtension::Zoom(heft::Transform& tf, heft::Vec3 scale, float duration, float delay, std::function<void()> h) {
  heft::World& w = tf.world();
  Controllers::RoutineController::Run(w, zoom(w, Ref<heft::Transform>(&tf), scale, duration, delay, std::move(h)));
}

}  // namespace Tolva
