/*
 * Fills and measures one alert. awake finds or adds the CanvasGroup that Group() hands out and
 * stops it from blocking the pointer; the setters and size methods accept unset references.
 */
#include "game/toolkit/ui/alert_dialog.h"

#include "engine/core/game_object.h"

namespace Tolva::UI {

void AlertDialog::awake() {
  auto* g = gameObject()->getComponent<heft::CanvasGroup>();
  if (!g) g = gameObject()->addComponent<heft::CanvasGroup>();
  g->blocksPointer = false;
  group_ = heft::Ref<heft::CanvasGroup>(g);
}

void AlertDialog::Setup(const std::string& content, heft::Color backgroundColor, heft::Color fontColor) {
  if (_backgroundImage) _backgroundImage->color = backgroundColor;
  if (_contentText) _contentText->color = fontColor;
  SetContent(content);
}

void AlertDialog::SetContent(const std::string& content) {
  if (_contentText) _contentText->text = content;
}

heft::Vec2 AlertDialog::Size() const {
  auto* rt = Rect();
  return rt ? rt->rect().size : heft::Vec2(0);
}

heft::Vec2 AlertDialog::BackgroundSize() const {
  // A background of 20 × 10 and an own size of 300 × 80 give 320 × 90.
  return (_background ? _background->rect().size : heft::Vec2(0)) + Size();
}

}  // namespace Tolva::UI
