/*
 * Turns a press on a switched-off button into a short shake and colour flash, both driven by one
 * countdown, left_. refuse saves the resting position and colour and starts the countdown, update
 * derives both effects from the time remaining, and settle puts the saved values back.
 */
#include "game/feedback/price_refusal.h"

#include <cmath>

#include "engine/tween/tweens.h"

namespace heft::game {

namespace {
const Color kRefusedRed{0.94f, 0.33f, 0.31f, 1};
constexpr float kShakesPerSecond = 9;
}  // namespace

void priceRefusal::start() {
  button_ = Ref<Button>(gameObject()->getComponent<Button>());
  rect_ = Ref<RectTransform>(gameObject()->getComponent<RectTransform>());
  if (GameObject* c = counter.get()) counterText_ = Ref<Text>(c->getComponent<Text>());
}

void priceRefusal::onPointerClick(const PointerEvent&) {
  // An affordable control does its own work; only a switched-off one is refused here.
  if (Button* b = button_.get(); b && !b->interactable) refuse();
}

void priceRefusal::refuse() {
  // A call that comes before start has run fetches the references itself.
  if (!button_) start();
  // Saved only while idle: in mid-shake the position is displaced and the colour reddened, and a
  // second press would make those the resting values.
  if (left_ <= 0) {
    if (RectTransform* r = rect_.get()) restAt_ = r->anchoredPosition;
    if (Text* t = counterText_.get()) counterColor_ = t->color;
  }
  left_ = seconds;
  if (Text* t = counterText_.get()) {
    t->color = Color(kRefusedRed.r, kRefusedRed.g, kRefusedRed.b, counterColor_.a);
    Transform& ct = *t->gameObject()->transform();
    ct.setLocalScale(Vec3(1.25f));
    tween::scale(ct, 1.f, 0.25f).setUnscaled(true);
  }
}

void priceRefusal::update() {
  if (left_ <= 0) return;
  left_ -= time().unscaledDeltaTime;
  if (left_ <= 0) {
    settle();
    return;
  }
  const float t = seconds - left_;
  // Falls from 1 towards 0: with seconds at 0.45 and 0.225 left it is 0.5, so a swing of 18
  // reaches at most 9 units and the red's share k is 0.25.
  const float fade = left_ / seconds;
  if (RectTransform* r = rect_.get())
    r->anchoredPosition = restAt_ + Vec2(swing * fade * std::sin(t * kShakesPerSecond * 6.2831853f), 0);
  if (Text* text = counterText_.get()) {
    // Red fading back to the counter's own colour.
    const float k = fade * fade;
    text->color = Color(counterColor_.r + (kRefusedRed.r - counterColor_.r) * k,
                        counterColor_.g + (kRefusedRed.g - counterColor_.g) * k,
                        counterColor_.b + (kRefusedRed.b - counterColor_.b) * k, counterColor_.a);
  }
}

void priceRefusal::settle() {
  left_ = 0;
  if (RectTransform* r = rect_.get()) r->anchoredPosition = restAt_;
  if (Text* t = counterText_.get()) t->color = counterColor_;
}

}  // namespace heft::game
