/*
 * Lays out a row of page dots and keeps one extra copy gliding to the current one. start() runs
 * makePoint(), which fills `points` and `pointRects_` in the same order, so an index means the
 * same dot in both. Each frame update() turns the slider's `i` into an index and eases `theRect_`
 * towards that dot. Until makePoint() has succeeded `theRect_` is empty and update() returns
 * early.
 */
#include "game/menu/slider_point.h"

#include <cmath>

#include "engine/assets/instantiate.h"
#include "engine/tween/smooth_damp.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_module.h"
#include "game/menu/level_slider.h"

namespace heft::game {

void sliderPoint::start() { makePoint(); }

void sliderPoint::makePoint() {
  GameObject* tpl = point.get();
  RectTransform* own = gameObject()->getComponent<RectTransform>();
  if (!tpl || !own || account <= 0) return;
  // The rectangle's size is known only after a layout; a scene's first frame has had none yet.
  if (!own->laidOut()) UiModule::of(world()).layoutNow();
  const float width = own->rect().size.x;
  const float height = own->rect().size.y;
  // With a width of 520 and 4 dots, a dot is 520 / 4 / 1.3 = 100 wide. The early return above
  // keeps `account` from being zero here.
  const Vec2 dotSize{width / float(account) / 1.3f, height};
  auto copy = [&]() -> RectTransform* {
    GameObject* g = instantiate(*tpl, gameObject());
    g->setActive(true);
    auto* r = g->getComponent<RectTransform>();
    if (!r) r = g->addComponent<RectTransform>();
    // Both anchors sit at the parent's centre, so sizeDelta is the full size and positions count
    // from the middle.
    r->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r->sizeDelta = dotSize;
    return r;
  };
  points.clear();
  points.reserve(size_t(account));
  pointRects_.clear();
  for (int k = 0; k < account; ++k) {
    RectTransform* r = copy();
    // One dot sits in the middle; more spread from -W/2 to +W/2.
    const float x = account > 1 ? float(k) * width / float(account - 1) - 0.5f * width : 0.f;
    r->anchoredPosition = {x, 0};
    if (auto* im = r->gameObject()->getComponent<Image>()) im->color = dotColor;
    points.push_back(Ref<GameObject>(r->gameObject()));
    pointRects_.push_back(Ref<RectTransform>(r));
  }
  theRect_ = Ref<RectTransform>(copy());
  thePoint = Ref<GameObject>(theRect_->gameObject());
}

void sliderPoint::update() {
  const levelSlider* slider = ls.get();
  RectTransform* r = theRect_.get();
  if (!slider || !r) return;
  // floor, not a plain cast: 2.7 gives page 2, but -0.3 gives -1 and is rejected below instead of
  // passing as page 0.
  nowpage = int(std::floor(slider->i));
  if (nowpage < 0 || nowpage >= account || size_t(nowpage) >= pointRects_.size()) return;
  const RectTransform* target = pointRects_[size_t(nowpage)].get();
  if (!target) return;
  const Vec2 to = target->anchoredPosition;
  // mMoveSpeed carries the velocity from frame to frame; resetting it here would make the glide
  // restart from rest.
  const Vec3 p = smoothDamp(Vec3(r->anchoredPosition, 0), Vec3(to, 0), mMoveSpeed, 0.1f, time().deltaTime);
  r->anchoredPosition = {p.x, p.y};
}

}  // namespace heft::game
