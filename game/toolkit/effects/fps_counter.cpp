/*
 * Measures the frame rate and shows it on a label. start builds a canvas and label under this
 * object, and update counts frames until the period has passed, then computes the rate and a new
 * text.
 */
#include "game/toolkit/effects/fps_counter.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Tolva {

void FPSCounter::start() {
  _timePassed = 0;
  heft::GameObject* canvas = world().createObject("FPSCounterCanvas", gameObject());
  canvas->addComponent<heft::Canvas>()->sortOrder = 999;
  canvas->addComponent<heft::RectTransform>()->stretchToParent();
  heft::GameObject* label = world().createObject("label", canvas);
  auto* rt = label->addComponent<heft::RectTransform>();
  rt->setAnchors({1, 0}, {1, 0});
  rt->pivot = {1, 0};
  rt->sizeDelta = {400, 60};
  rt->anchoredPosition = {-16, 8};
  heft::Text* t = label->addComponent<heft::Text>();
  t->alignment = heft::TextAlign::BottomRight;
  text_ = heft::Ref<heft::Text>(t);
}

void FPSCounter::update() {
  if (!Active) return;
  ++_frameCount;
  _timePassed += time().unscaledDeltaTime;  // real time: a frozen game still has a frame rate
  // 101 frames in 2.02 s give 50.0. With a period of 0 or more, the strict comparison also keeps
  // the divisor above zero.
  if (_timePassed > _fpsMeasuringDelta) {
    _fps = float(_frameCount) / _timePassed;
    _frameCount = 0;
    _timePassed = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "FPS: %.1f", double(_fps));
    label_ = buf;
  }
  // Done outside the measuring branch so that changes of size or colour show without waiting for
  // the next period.
  if (heft::Text* t = text_.get()) {
    if (t->text != label_) t->text = label_;
    t->fontSize = float(_fontSize);
    t->color = _fontColor;
  }
}

}  // namespace Tolva
