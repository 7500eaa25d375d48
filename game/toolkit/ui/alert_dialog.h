/*
 * Holds the parts of one alert and the calls to fill, show, hide and measure it. The three public
 * references are filled from template data, while the canvas group is stored by awake, so Group()
 * is of use only after that.
 */
#pragma once
// AlertDialog: one short message of the alert manager: a text on a background.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Tolva::UI {

class AlertDialog : public heft::Behaviour {
 public:
  heft::Ref<heft::Text> _contentText;
  heft::Ref<heft::Image> _backgroundImage;
  heft::Ref<heft::RectTransform> _background;

  void awake() override;
  void Setup(const std::string& content) { SetContent(content); }
  void Setup(const std::string& content, heft::Color backgroundColor, heft::Color fontColor);
  void SetContent(const std::string& content);
  void Show() { gameObject()->setActive(true); }
  void Hide() { gameObject()->setActive(false); }
  /// Own rectangle size; background size + Size; BackgroundSize − Size.
  heft::Vec2 Size() const;
  heft::Vec2 BackgroundSize() const;
  // Works out to the background's own rectangle, or zero without one: 320 × 90 less 300 × 80 gives
  // 20 × 10.
  heft::Vec2 OffsetSize() const { return BackgroundSize() - Size(); }
  // Looked up anew on each call; Size turns a null result into a zero size.
  heft::RectTransform* Rect() const { return gameObject()->getComponent<heft::RectTransform>(); }
  heft::CanvasGroup* Group() const { return group_.get(); }

 private:
  heft::Ref<heft::CanvasGroup> group_;
};

}  // namespace Tolva::UI
