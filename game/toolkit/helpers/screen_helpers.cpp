// The screen-based helpers of RandomHelper and TwoDHelper: screen points through the main camera.
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
#include "game/toolkit/helpers/helpers.h"
#include "game/toolkit/helpers/parse.h"

namespace Tolva::Helpers {

namespace {

// A display without width or height has no screen points to convert, so the callers return
// nothing.
bool hasScreen(const heft::World& world) { return world.display().width > 0 && world.display().height > 0; }

/// World points of two screen points, or nothing.
std::optional<std::pair<heft::Vec2, heft::Vec2>> screenSpan(heft::World& world, heft::Vec2 lo, heft::Vec2 hi) {
  // Both corners must hit the plane; a span with one known end would be of no use to the random
  // helpers.
  auto a = TwoDHelper::ScreenToWorld2D(world, lo);
  auto b = TwoDHelper::ScreenToWorld2D(world, hi);
  if (!a || !b) return std::nullopt;
  return std::make_pair(*a, *b);
}

}  // namespace

heft::Camera* TwoDHelper::MainCamera(heft::World& world) {
  auto* m = world.module<heft::RenderModule>();
  if (!m) return nullptr;
  // One pass collects a candidate for each rule, and the choice is made at the end. A tagged
  // camera therefore wins whatever its depth and wherever it stands in the list.
  heft::Camera *tagged = nullptr, *clearing = nullptr, *lowest = nullptr;
  for (heft::Camera* c : m->cameras.items()) {
    if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
    if (!tagged && c->gameObject()->tag() == "MainCamera") tagged = c;
    const bool clears = c->clearMode == heft::ClearMode::Sky || c->clearMode == heft::ClearMode::SolidColor;
    // The strict comparison keeps the first camera met when depths are equal. With a non-clearing
    // camera at depth 0 and a clearing one at depth 1, the clearing one is chosen despite its
    // greater depth.
    if (clears && (!clearing || c->depth < clearing->depth)) clearing = c;
    if (!lowest || c->depth < lowest->depth) lowest = c;
  }
  return tagged ? tagged : clearing ? clearing : lowest;
}

std::optional<heft::Vec2> TwoDHelper::ScreenToWorld2D(heft::World& world, heft::Vec2 p) {
  heft::Camera* cam = MainCamera(world);
  if (!cam || !hasScreen(world)) return std::nullopt;
  const int w = world.display().width, h = world.display().height;
  // Screen points here count y from the bottom, while the camera is given y from the top: at
  // height 1080, y = 100 is passed as 980.
  const heft::Vec3 dir = cam->screenPointDirection({p.x, float(h) - p.y}, w, h);
  const heft::Vec3 from = cam->transform()->position();
  // A ray almost parallel to the plane would divide by nearly zero below.
  if (std::fabs(dir.z) < 1e-6f) return std::nullopt;
  // Solves from.z + t * dir.z = 0. A camera at z = -10 looking along dir.z = 1 gets t = 10; with
  // dir.z = -1 it gets t = -10, so the plane is behind it and there is no hit.
  const float t = -from.z / dir.z;
  if (t < 0) return std::nullopt;
  const heft::Vec3 hit = from + dir * t;
  return heft::Vec2(hit.x, hit.y);
}

std::optional<heft::Vec3> TwoDHelper::WorldToScreen(heft::World& world, heft::Vec3 worldPos) {
  heft::Camera* cam = MainCamera(world);
  if (!cam || !hasScreen(world)) return std::nullopt;
  const int w = world.display().width, h = world.display().height;
  heft::Vec3 s = cam->worldToScreenPoint(worldPos, w, h);
  // The flip of ScreenToWorld2D in reverse, so a y obtained here can be passed back to it.
  s.y = float(h) - s.y;
  return s;
}

bool TwoDHelper::InScreen(heft::World& world, heft::Vec3 worldPos, ScreenOffset o) {
  auto p = WorldToScreen(world, worldPos);
  // A point behind the camera projects mirrored into the picture: it is not on the screen.
  if (!p || p->z <= 0) return false;
  const float w = float(world.display().width), h = float(world.display().height);
  // The margins move the limits inwards and the limits themselves count as inside: at width 800
  // with left 10 and right 20, x may be 10 to 780. Negative margins widen the area.
  return p->x >= o.left && p->x <= w - o.right && p->y >= o.bottom && p->y <= h - o.top;
}

std::optional<heft::Vec2> RandomHelper::RandomPosition2DInScreen(heft::World& world) {
  return RandomPosition2DInScreen(world, heft::Vec2(0));
}

std::optional<heft::Vec2> RandomHelper::RandomPosition2DInScreen(heft::World& world, heft::Vec2 size) {
  const heft::Vec2 screen(float(world.display().width), float(world.display().height));
  // On an 800 by 600 screen, a size of (100, 50) gives the corners (50, 25) and (750, 575). The
  // size is in pixels, but the span that comes back is in world units.
  auto span = screenSpan(world, size * 0.5f, screen - size * 0.5f);
  if (!span) return std::nullopt;
  // A turned camera can return the corners in swapped order; the float draw accepts bounds either
  // way round.
  return RandomVector2(span->first.x, span->first.y, span->second.x, span->second.y);
}

std::optional<heft::Vec2> RandomHelper::RandomPosition2DInScreenAwayFromTarget(heft::World& world, heft::Vec2 size,
                                                                               heft::Vec2 targetPos, float distance,
                                                                               int maxTries) {
  const heft::Vec2 screen(float(world.display().width), float(world.display().height));
  // Computed once, since neither camera nor display changes during the loop; each try then costs
  // just two draws.
  auto span = screenSpan(world, size * 0.5f, screen - size * 0.5f);
  if (!span) return std::nullopt;
  for (int i = 0; i < maxTries; ++i) {
    heft::Vec2 p = RandomVector2(span->first.x, span->first.y, span->second.x, span->second.y);
    // Distance is measured in world units, unlike size. It is not capped as in the border version,
    // so a distance no point of the span can reach uses up every try and ends in the warning.
    if (glm::length(p - targetPos) >= distance) return p;
  }
  heft::log::warning("RandomHelper: no point of the screen lies " + FormatFloat(distance) + " from the target after " +
                     std::to_string(maxTries) + " tries");
  return std::nullopt;
}

std::optional<heft::Vec2> RandomHelper::RandomPosition2DInScreenEdge(heft::World& world, heft::Vec2 size,
                                                                     float topOffset, float rightOffset,
                                                                     float bottomOffset, float leftOffset) {
  if (!hasScreen(world)) return std::nullopt;
  const float w = float(world.display().width), h = float(world.display().height);
  // Positive offsets move right or up on all four edges. At width 800 with size.x 100, a
  // rightOffset of 100 gives x = 850, so the object spans 800 to 900, just outside the screen.
  const float right = w - size.x / 2 + rightOffset, bottom = size.y / 2 + bottomOffset;
  const float left = size.x / 2 + leftOffset, top = h - size.y / 2 + topOffset;
  // Draws 0 to 3, so each edge is equally likely whatever its length. The result is in pixels and
  // needs ScreenToWorld2D to become a world point.
  switch (RandomValue(0, 4)) {
    case 0: return heft::Vec2(right, RandomValue(bottom, top));
    case 1: return heft::Vec2(RandomValue(left, right), bottom);
    case 2: return heft::Vec2(left, RandomValue(bottom, top));
    default: return heft::Vec2(RandomValue(left, right), top);
  }
}

}  // namespace Tolva::Helpers
