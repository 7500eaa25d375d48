#pragma once
// TweenSettings: scene content that sets the tween service's default easing curve when it wakes.

#include "engine/core/component.h"
#include "engine/tween/easing.h"

namespace heft {

class TweenSettings final : public Component {
 public:
  /// Curve for tweens started without setEase.
  Ease defaultEase = Ease::OutQuad;
  void awake() override;
};

}  // namespace heft
