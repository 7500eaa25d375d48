#pragma once
// Canvas: the root of an interface tree, drawn over the 3D cameras. It scales from a reference
// resolution to the window, matching width and height by `matchWidthOrHeight` (0 width, 1 height,
// 0.5 halfway, in log space), so anchored layouts keep their place at any window size.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace heft {

class Canvas final : public Component {
 public:
  /// The layout's design size, in canvas units.
  Vec2 referenceResolution{1920, 1080};
  /// 0 scales by width, 1 by height, in between blends them.
  float matchWidthOrHeight = 0.5f;
  /// Canvases with a higher order are drawn over (and hit before) lower ones.
  int sortOrder = 0;

  /// Canvas units per window pixel-unit for a window of the given size.
  float scaleFor(Vec2 windowSize) const;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace heft
