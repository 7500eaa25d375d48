#pragma once
// sliderPoint: the row of page dots under the level list. At first run it lays `account` gray
// copies of the dot template evenly over its own rectangle, the first at -W/2 and the last at
// +W/2, plus one highlighted copy (the template's colour) that glides to the dot of the list's
// current page.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace heft::game {

class levelSlider;

class sliderPoint : public Behaviour {
 public:
  /// The list whose page it shows.
  Ref<levelSlider> ls;
  /// Number of dots (pages).
  int account = 0;
  /// Page shown now.
  int nowpage = 0;
  /// Template of one dot: a scene object with a RectTransform and an Image (usually inactive).
  Ref<GameObject> point;
  /// The highlighted dot, made at first run.
  Ref<GameObject> thePoint;
  /// The gray dots, made at first run.
  std::vector<Ref<GameObject>> points;
  /// Velocity state of the highlighted dot's smoothing.
  Vec3 mMoveSpeed{0, 0, 0};
  /// Colour of the dots that are not highlighted.
  Color dotColor{0.5f, 0.5f, 0.5f, 1};

  void start() override;
  void update() override;
  /// Builds the dots from the template.
  void makePoint();

 private:
  // The rectangles of the dots and of the highlighted one, taken when they are made.
  std::vector<Ref<RectTransform>> pointRects_;
  Ref<RectTransform> theRect_;
};

}  // namespace heft::game
