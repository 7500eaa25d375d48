/*
 * Converts points between window pixels (y down) and an element's own units, using the matrix and
 * window height of the last layout.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace heft {

Vec2 RectTransform::screenToLocal(Vec2 w) const {
  const glm::vec3 p = glm::inverse(toScreen_) * glm::vec3(w.x, float(windowHeight_) - w.y, 1.f);
  return {p.x, p.y};
}

Rect RectTransform::windowRect() const {
  // The bounds start inside out, so the first corner sets both; under rotation any corner may be
  // the extreme one.
  Vec2 lo(1e30f), hi(-1e30f);
  const Vec2 corners[4] = {rect_.min, {rect_.max().x, rect_.min.y}, rect_.max(), {rect_.min.x, rect_.max().y}};
  for (Vec2 c : corners) {
    const glm::vec3 s = toScreen_ * glm::vec3(c, 1.f);
    const Vec2 w(s.x, float(windowHeight_) - s.y);
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return {lo, hi - lo};
}

}  // namespace heft
