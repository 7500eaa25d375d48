/*
 * Picks the canvas match from the window size, once at start and again when update sees a size
 * other than the one last applied.
 */
#include "game/ui/canvas_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_module.h"

namespace heft::game {

void canvasFit::start() { apply(); }

void canvasFit::update() {
  const Vec2 window = UiModule::of(world()).windowSize();
  if (window != applied_) apply();
}

float canvasFit::matchFor(Vec2 window) const {
  auto* canvas = gameObject()->getComponent<Canvas>();
  const Vec2 ref = canvas ? canvas->referenceResolution : Vec2(1920, 1080);
  // A zero side would send log2 to minus infinity.
  if (window.x <= 0 || window.y <= 0) return 0.5f;
  const float lw = std::log2(window.x / ref.x), lh = std::log2(window.y / ref.y);
  const float halfway = std::exp2((lw + lh) * 0.5f);
  // The largest scale that still shows both minimums. A 1080 × 1920 window gives min(0.69, 1.92) =
  // 0.69, below its halfway scale of 1, so the match drops to about 0.18 and 1560 units fit
  // across.
  const float largest = std::min(window.x / minWidth, window.y / minHeight);
  // Equal logs mean that every match gives the same scale, and the division below would be by
  // zero.
  if (halfway <= largest || std::abs(lh - lw) < 1e-6f) return 0.5f;
  return std::clamp((std::log2(largest) - lw) / (lh - lw), 0.f, 1.f);
}

void canvasFit::apply() {
  applied_ = UiModule::of(world()).windowSize();
  if (auto* canvas = gameObject()->getComponent<Canvas>()) canvas->matchWidthOrHeight = matchFor(applied_);
}

}  // namespace heft::game
