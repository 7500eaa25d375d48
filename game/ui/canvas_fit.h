#pragma once
// canvasFit: on the interface root, keeps the layout on screen at any window shape. The canvas
// scales halfway between width and height (as designed at 16:9); when that would leave fewer than
// `minWidth` × `minHeight` canvas units (portrait phones, 21:9 screens), it leans towards the
// side that is short, so every panel of the 1920 × 1080 layout still fits.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace heft::game {

class canvasFit : public Behaviour {
 public:
  /// The fewest canvas units the window must show across and down.
  float minWidth = 1560;
  float minHeight = 1000;
  void start() override;
  void update() override;
  /// The canvas match (0 width … 1 height) for a window of this size.
  float matchFor(Vec2 window) const;

 private:
  void apply();
  Vec2 applied_{0, 0};
};

}  // namespace heft::game
