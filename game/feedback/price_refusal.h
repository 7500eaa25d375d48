#pragma once
// priceRefusal: on a price control the player cannot afford (its button switched off), a press
// says why instead of doing nothing: the control shakes and the coin counter flashes red and pops.
// Both run on real time, so they also show over a frozen game.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace heft::game {

class priceRefusal : public Behaviour, public PointerHandler {
 public:
  /// The coin counter that flashes (a text).
  Ref<GameObject> counter;
  /// Seconds the shake and the flash last.
  float seconds = 0.45f;
  /// Widest swing of the shake, in canvas units.
  float swing = 18;

  /// Shakes the control and flashes the counter.
  void refuse();
  /// True while the shake or the flash runs.
  bool refusing() const { return left_ > 0; }

  void start() override;
  void update() override;
  bool handlesPress() const override { return true; }
  void onPointerClick(const PointerEvent& e) override;

 private:
  void settle();
  Ref<Button> button_;
  Ref<RectTransform> rect_;
  Ref<Text> counterText_;
  Vec2 restAt_{0, 0};
  Color counterColor_{1, 1, 1, 1};
  float left_ = 0;
};

}  // namespace heft::game
