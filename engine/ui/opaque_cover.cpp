#include "engine/ui/opaque_cover.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/image.h"

namespace heft {

void opaqueCover(const std::vector<UiModule::DrawItem>& items, int width, int height, std::vector<Rect>& out,
                 float minSide) {
  for (const UiModule::DrawItem& item : items) {
    if (item.color.a < 1.f || item.graphic->kind() != Graphic::Kind::Image) continue;
    const auto& img = static_cast<const Image&>(*item.graphic);
    if (!img.sprite.empty() || (img.shape != Shape::None && img.shape != Shape::RoundedBox)) continue;
    // Only an unrotated, unmirrored placement keeps a rectangle a rectangle.
    const glm::mat3& m = item.toScreen;
    if (m[0][1] != 0.f || m[1][0] != 0.f || m[0][0] <= 0.f || m[1][1] <= 0.f) continue;
    Vec2 lo = Vec2(m * glm::vec3(item.rect.min, 1.f)), hi = Vec2(m * glm::vec3(item.rect.max(), 1.f));
    if (img.shape == Shape::RoundedBox) {
      // The band between the round corners, along the longer side.
      const Vec2 half = (hi - lo) * 0.5f;
      const float r = std::min({img.cornerRadius * glm::length(Vec2(m[0])), half.x, half.y});
      if (half.x >= half.y) {
        lo.y += r;
        hi.y -= r;
      } else {
        lo.x += r;
        hi.x -= r;
      }
    }
    lo = glm::max(glm::max(lo, item.clip.min), Vec2(0));
    hi = glm::min(glm::min(hi, item.clip.max()), Vec2(float(width), float(height)));
    // Edge pixels are blended: whole pixels only, one in from each side.
    lo = glm::ceil(lo) + Vec2(1);
    hi = glm::floor(hi) - Vec2(1);
    if (hi.x - lo.x < minSide || hi.y - lo.y < minSide) continue;
    out.push_back({lo, hi - lo});
  }
}

}  // namespace heft
