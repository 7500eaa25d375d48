#pragma once
// Frame-by-frame effects on sprites, interface groups and transforms, run on the RoutineController
// with TimeManager's animation clock (they slow down, speed up and freeze with it). A length of 0
// or below ends the effect at once, on its final value.

#include <functional>

#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace heft {
class World;
class SpriteRenderer;
class CanvasGroup;
class Transform;
}  // namespace heft

namespace Tolva {

class RendererExtension {
 public:
  /// `count` times: to `hideColor` over `duration`, back to white over `duration`; then the
  /// sprite's own colour and the handler. Without a colour: the sprite's colour at alpha 0.35.
  static heft::RoutineHandle Flicker(heft::SpriteRenderer& spr, int count, float duration,
                                     std::function<void()> finishedHandler = {});
  static heft::RoutineHandle Flicker(heft::SpriteRenderer& spr, int count, float duration, heft::Color hideColor,
                                     std::function<void()> finishedHandler);
  /// Sprite alpha to 1 or 0 over `duration`.
  static heft::RoutineHandle FadeIn(heft::SpriteRenderer& spr, float duration, std::function<void()> finishedHandler = {});
  static heft::RoutineHandle FadeOut(heft::SpriteRenderer& spr, float duration, std::function<void()> finishedHandler = {});
  /// Group opacity to 0 (or to `alpha`) over `duration`, after `delay`.
  static heft::RoutineHandle FadeOut(heft::CanvasGroup& cR, float duration, float delay, std::function<void()> callback);
  static heft::RoutineHandle FadeIn(heft::CanvasGroup& cR, float duration, float delay, float alpha,
                                    std::function<void()> callback);
  /// Endless pulsing of a group's opacity between alphaRange.x and alphaRange.y.
  static heft::RoutineHandle FlickerKeep(heft::CanvasGroup& cR, float duration, heft::Vec2 alphaRange);
};

class TransformExtension {
 public:
  /// Local scale to its current value × `times` over `duration`, after `delay`.
  static void Zoom(heft::Transform& tf, float times, float duration, float delay = 0,
                   std::function<void()> finishedHandler = {});
  /// Local scale to `scale`.
  static void Zoom(heft::Transform& tf, heft::Vec3 scale, float duration, float delay = 0,
                   std::function<void()> finishedHandler = {});
};

}  // namespace Tolva
