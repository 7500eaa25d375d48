// The toast: a short message in a rounded box near the bottom of the screen, over every canvas,
// fading in and out (UiModule's toast layer).
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"

namespace heft {

namespace {
constexpr float kToastFade = 0.2f;  // seconds of fade at either end
}  // namespace

// The first call builds the layer's objects and later calls reuse them. A new message replaces the
// one showing and restarts its time; nothing is queued.
void UiModule::showToast(const std::string& text, float seconds) {
  if (!toastRoot_) {
    GameObject* root = world_.createObjectIn(world_.persistentScene(), "ToastLayer");
    root->addComponent<RectTransform>();
    root->addComponent<Canvas>()->sortOrder = 1000;
    GameObject* box = world_.createObject("toast", root);
    auto* rt = box->addComponent<RectTransform>();
    // With both anchors on the bottom centre point, sizeDelta is the box's whole size, and the
    // pivot makes it grow upwards and evenly sideways.
    rt->anchorMin = rt->anchorMax = {0.5f, 0.f};
    rt->pivot = {0.5f, 0.f};
    rt->anchoredPosition = {0, 140};
    auto* img = box->addComponent<Image>();
    img->shape = Shape::RoundedBox;
    img->cornerRadius = 28;
    img->color = Color(0.12f, 0.12f, 0.14f, 0.88f);
    img->raycastTarget = false;
    toastGroup_ = Ref<CanvasGroup>(box->addComponent<CanvasGroup>());
    toastGroup_->blocksPointer = false;
    GameObject* label = world_.createObject("text", box);
    label->addComponent<RectTransform>()->stretchToParent();
    toastLabel_ = Ref<Text>(label->addComponent<Text>());
    toastLabel_->fontSize = 36;
    toastLabel_->color = Color(1, 1, 1, 1);
    toastLabel_->wrap = false;
    toastRoot_ = Ref<GameObject>(root);
    toastBox_ = Ref<RectTransform>(rt);
  }
  toastText_ = text;
  // A negative time counts as zero. The full length is kept beside the countdown so updateToast
  // can work out the time elapsed.
  toastLength_ = toastLeft_ = std::max(0.f, seconds);
  // Font size and wrapping must match the label's, or the box would be sized for different text. A
  // 300 x 40 extent gives a 396 x 84 box.
  TextStyle style;
  style.fontSize = 36;
  style.wrap = false;
  const Vec2 extent = fonts().layout(text, style, {0, 0}).extent;
  toastBox_->sizeDelta = {extent.x + 96, extent.y + 44};
  toastLabel_->text = text;
  toastGroup_->alpha = 0;
  toastRoot_->setActive(true);
}

// The time check matters for a zero-length toast, whose root stays active until the next update.
bool UiModule::toastVisible() const { return toastRoot_ && toastRoot_->activeSelf() && toastLeft_ > 0; }

RectTransform* UiModule::toastRect() const { return toastBox_.get(); }

void UiModule::updateToast(float dt) {
  if (!toastRoot_ || !toastRoot_->activeSelf()) return;
  toastLeft_ -= dt;
  if (toastLeft_ <= 0) {
    toastRoot_->setActive(false);
    return;
  }
  const float shown = toastLength_ - toastLeft_;
  // The smallest term wins: a 2 s toast has alpha 0.5 after 0.1 s and 0.25 with 0.05 s left. One
  // shorter than 0.4 s never gets fully opaque; 0.3 s peaks at 0.75.
  toastGroup_->alpha = std::min({1.f, shown / kToastFade, toastLeft_ / kToastFade});
}

}  // namespace heft
