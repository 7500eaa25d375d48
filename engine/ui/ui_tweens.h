#pragma once
// Tweens of interface values: group opacity, graphic colour and alpha (images, raw images,
// texts), anchored position. Same rules and options as engine/tween/tweens.h.

#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace heft::tween {

/// Group opacity to `alpha` (panels fade in and out with this).
TweenHandle fade(CanvasGroup& group, float alpha, float duration);
/// A graphic's colour alpha to `alpha`.
TweenHandle fade(Graphic& graphic, float alpha, float duration);
/// A graphic's colour (alpha included) to `to`.
TweenHandle color(Graphic& graphic, const Color& to, float duration);
/// Anchored position to `to`, or one axis of it.
TweenHandle anchorPos(RectTransform& rect, Vec2 to, float duration);
TweenHandle anchorPosX(RectTransform& rect, float to, float duration);
TweenHandle anchorPosY(RectTransform& rect, float to, float duration);

}  // namespace heft::tween
