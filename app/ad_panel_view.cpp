/*
 * Builds the panel's objects once, on the first show, and after that only switches the root on or
 * off and rewrites texts and colours. A show places the close control from the panel it is given,
 * then runs the same refresh as a change. The Refs filled by the build are the shared state, and
 * each is tested before use, so a change or hide that comes before the first show does nothing.
 */
#include "app/ad_panel_view.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace heft::app {
namespace {

RectTransform* addRect(GameObject& g, Vec2 anchorMin, Vec2 anchorMax) {
  auto* r = g.addComponent<RectTransform>();
  r->setAnchors(anchorMin, anchorMax);
  r->sizeDelta = {0, 0};
  r->anchoredPosition = {0, 0};
  return r;
}

// Screen fractions (y down) to anchors (y up).
void placeAt(RectTransform& r, const ScreenRect& s) {
  // The top edge becomes the upper anchor and the height reaches down from it: y 0.05 with height
  // 0.1 gives anchors from 0.85 to 0.95.
  r.setAnchors({s.x, 1 - s.y - s.height}, {s.x + s.width, 1 - s.y});
  r.sizeDelta = {0, 0};
}

}  // namespace

void AdPanelView::build() {
  GameObject* root = world_.createObject("adPanel");
  world_.dontDestroyOnLoad(root);
  auto* canvas = root->addComponent<Canvas>();
  canvas->sortOrder = 1000;  // over every game canvas
  addRect(*root, {0, 0}, {1, 1});

  GameObject* backdrop = world_.createObject("video", root);
  addRect(*backdrop, {0, 0}, {1, 1});
  auto* bg = backdrop->addComponent<Image>();
  bg->color = Color(0.12f, 0.14f, 0.2f, 1);
  video_ = Ref<Image>(bg);

  GameObject* title = world_.createObject("title", root);
  RectTransform* tr = addRect(*title, {0.1f, 0.45f}, {0.9f, 0.65f});
  (void)tr;
  auto* t = title->addComponent<Text>();
  t->text = "TEST VIDEO";
  t->fontSize = 96;
  t->color = Color(1, 1, 1, 1);
  title_ = Ref<Text>(t);

  GameObject* count = world_.createObject("countdown", root);
  addRect(*count, {0.1f, 0.3f}, {0.9f, 0.45f});
  auto* c = count->addComponent<Text>();
  c->fontSize = 72;
  c->color = Color(1, 0.79f, 0.2f, 1);
  countdown_ = Ref<Text>(c);

  GameObject* close = world_.createObject("close", root);
  // A default panel's position, which panelShown() replaces with the real one straight after the
  // build.
  placeAt(*close->addComponent<RectTransform>(), AdPanel{}.closeControl);
  auto* disc = close->addComponent<Image>();
  disc->shape = Shape::Circle;
  disc->color = Color(0xF0 / 255.f, 0x54 / 255.f, 0x4F / 255.f, 1);
  GameObject* mark = world_.createObject("x", close);
  addRect(*mark, {0, 0}, {1, 1});
  auto* x = mark->addComponent<Text>();
  x->text = "X";
  x->fontSize = 56;
  // The letter's rectangle covers the whole disc, so it must not catch the pointer in the disc's
  // place.
  x->raycastTarget = false;
  root_ = Ref<GameObject>(root);
}

void AdPanelView::panelShown(const AdPanel& panel) {
  if (!root_) build();
  root_->setActive(true);
  // Found by the name that build() gives it; the two must stay the same.
  if (GameObject* close = root_->findChild("close")) placeAt(*close->getComponent<RectTransform>(), panel.closeControl);
  panelChanged(panel);
}

void AdPanelView::panelChanged(const AdPanel& panel) {
  if (!root_) return;
  if (title_) title_->text = panel.format == AdFormat::Rewarded ? "TEST VIDEO" : "TEST AD";
  if (countdown_)
    countdown_->text = panel.finished ? "Reward granted" : std::to_string(panel.secondsShown);
  if (video_) {
    // A slow colour drift so the "video" visibly plays.
    float k = panel.duration > 0 ? 1 - panel.remaining / panel.duration : 1;
    // k goes from 0 to 1 as the time runs out, and is 1 for a zero duration. With 15 of 30 seconds
    // left it is 0.5, giving (0.245, 0.19, 0.275).
    video_->color = Color(0.12f + 0.25f * k, 0.14f + 0.1f * k, 0.35f - 0.15f * k, 1);
  }
}

void AdPanelView::panelHidden() {
  if (root_) root_->setActive(false);
}

}  // namespace heft::app
