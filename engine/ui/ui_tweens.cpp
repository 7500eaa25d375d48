/*
 * Each tween here is a track holding an end value and two callbacks: begin records the target's
 * current value as the start, and apply writes the mix of both ends back. startOn then names the
 * target and hands the track to the TweenModule of the target's world. The callbacks capture
 * nothing and cast the object they are given unchecked, so the cast must match the type passed to
 * startOn.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/core/game_object.h"

namespace heft::tween {

namespace {
// The track keeps the target's handle, not the reference passed in.
TweenHandle startOn(Component& target, TweenTrack track, float duration) {
  track.target = target.handle();
  return TweenModule::of(target.world()).start(std::move(track), duration);
}
}  // namespace

TweenHandle fade(CanvasGroup& group, float alpha, float duration) {
  TweenTrack k;
  k.to.x = alpha;
  // The start is read when begin runs, not when the tween is requested.
  k.begin = [](TweenTrack& k, Object& o) { k.from.x = static_cast<CanvasGroup&>(o).alpha; };
  k.apply = [](TweenTrack& k, Object& o, float f) { static_cast<CanvasGroup&>(o).alpha = k.mix(f).x; };
  return startOn(group, std::move(k), duration);
}

TweenHandle fade(Graphic& graphic, float alpha, float duration) {
  TweenTrack k;
  k.to.x = alpha;
  k.begin = [](TweenTrack& k, Object& o) { k.from.x = static_cast<Graphic&>(o).color.a; };
  // Red, green and blue stay untouched, unlike in color(), which also writes alpha and so competes
  // with this on one graphic.
  k.apply = [](TweenTrack& k, Object& o, float f) { static_cast<Graphic&>(o).color.a = k.mix(f).x; };
  return startOn(graphic, std::move(k), duration);
}

TweenHandle color(Graphic& graphic, const Color& to, float duration) {
  TweenTrack k;
  k.to = to.vec();
  k.begin = [](TweenTrack& k, Object& o) { k.from = static_cast<Graphic&>(o).color.vec(); };
  k.apply = [](TweenTrack& k, Object& o, float f) {
    const Vec4 c = k.mix(f);
    static_cast<Graphic&>(o).color = Color(c.x, c.y, c.z, c.w);
  };
  return startOn(graphic, std::move(k), duration);
}

TweenHandle anchorPos(RectTransform& rect, Vec2 to, float duration) {
  TweenTrack k;
  k.to = Vec4(to, 0, 0);
  k.begin = [](TweenTrack& k, Object& o) { k.from = Vec4(static_cast<RectTransform&>(o).anchoredPosition, 0, 0); };
  // The position fills x and y of the four-part value; Vec2 drops the two zeros.
  k.apply = [](TweenTrack& k, Object& o, float f) { static_cast<RectTransform&>(o).anchoredPosition = Vec2(k.mix(f)); };
  return startOn(rect, std::move(k), duration);
}

TweenHandle anchorPosX(RectTransform& rect, float to, float duration) {
  TweenTrack k;
  k.to.x = to;
  k.begin = [](TweenTrack& k, Object& o) { k.from.x = static_cast<RectTransform&>(o).anchoredPosition.x; };
  k.apply = [](TweenTrack& k, Object& o, float f) { static_cast<RectTransform&>(o).anchoredPosition.x = k.mix(f).x; };
  return startOn(rect, std::move(k), duration);
}

TweenHandle anchorPosY(RectTransform& rect, float to, float duration) {
  TweenTrack k;
  // The y coordinate travels in the track's x slot, so begin and apply must use x there too.
  // Writing one axis lets it run beside anchorPosX.
  k.to.x = to;
  k.begin = [](TweenTrack& k, Object& o) { k.from.x = static_cast<RectTransform&>(o).anchoredPosition.y; };
  k.apply = [](TweenTrack& k, Object& o, float f) { static_cast<RectTransform&>(o).anchoredPosition.y = k.mix(f).x; };
  return startOn(rect, std::move(k), duration);
}

}  // namespace heft::tween
