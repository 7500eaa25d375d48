/*
 * Names the interface shapes and works out how much of a pixel each one covers, from signed
 * distances that are negative inside. shapeCoverage measures none, box, circle and ring in the
 * caller's units; the other shapes go through iconDistance, whose functions draw in a square from
 * -1 to 1. coverageOf turns a distance into a soft edge, and rasterizeIcon samples the result into
 * an 8-bit image.
 */
#include "engine/ui/shapes.h"

#include "engine/core/names.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace heft {

namespace {

// The index is the Shape value, as both name functions cast between them, so the order has to
// match the enum.
const char* const kNames[] = {"none", "roundedBox", "circle", "ring", "star",  "arrow",  "lock",    "coin",
                              "play", "pause",      "gear",   "home", "back",  "flag",   "campfire",
                              "sword", "help",       "turn"};
constexpr int kCount = int(sizeof(kNames) / sizeof(kNames[0]));
constexpr float kPi = 3.14159265358979f;

// --- signed distances in the unit square [-1, 1]^2, negative inside ---------------------------

float sdCircle(Vec2 p, float r) { return glm::length(p) - r; }

float sdBox(Vec2 p, Vec2 half) {
  const Vec2 d = glm::abs(p) - half;
  // The first term is the distance outside, the second the depth inside, and one of them is always
  // zero. At (0.5, 0) in a box of half size 1 the result is -0.5.
  return glm::length(glm::max(d, Vec2(0))) + std::min(std::max(d.x, d.y), 0.f);
}

float sdSegment(Vec2 p, Vec2 a, Vec2 b, float r) {
  const Vec2 pa = p - a, ba = b - a;
  // The nearest point's place from a to b; clamping it gives the segment round ends. The two ends
  // must differ, or this divides by zero.
  const float h = glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
  return glm::length(pa - ba * h) - r;
}

// Exact distance to a simple polygon (winding test for the sign).
float sdPolygon(Vec2 p, const Vec2* v, int n) {
  // Distances stay squared until the end, so one square root is enough.
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.f;
  // j trails i by one and starts at the last corner, so the closing edge is included and outlines
  // need not repeat their first point.
  for (int i = 0, j = n - 1; i < n; j = i, ++i) {
    const Vec2 e = v[j] - v[i], w = p - v[i];
    const Vec2 b = w - e * glm::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
    d = std::min(d, glm::dot(b, b));
    // The sign flips at each edge that crosses the point's horizontal line on one side of it. An
    // odd number of flips means inside, whichever way round the corners run.
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// Joining and cutting keep the sign right, but the amount may be less than the true distance, for
// instance deep inside two joined parts.
float unite(float a, float b) { return std::min(a, b); }
float cut(float a, float b) { return std::max(a, -b); }

float sdStar(Vec2 p) {
  Vec2 v[10];
  // Corners come every 36 degrees from the top, tips at 0.95 and notches at 0.40. The shift by
  // -0.05 centres the star better: it reaches from about -0.82 to 0.90.
  for (int i = 0; i < 10; ++i) {
    const float a = kPi * 0.5f + float(i) * kPi / 5.f;
    const float r = (i % 2 == 0) ? 0.95f : 0.40f;
    v[i] = {std::cos(a) * r, std::sin(a) * r - 0.05f};
  }
  return sdPolygon(p, v, 10);
}

float sdArrow(Vec2 p) {  // pointing right
  const Vec2 v[7] = {{-0.85f, 0.22f}, {0.15f, 0.22f}, {0.15f, 0.6f}, {0.9f, 0.f},
                     {0.15f, -0.6f},  {0.15f, -0.22f}, {-0.85f, -0.22f}};
  return sdPolygon(p, v, 7);
}

float sdLock(Vec2 p) {
  // Taking 0.08 off the distance grows the box to 0.70 x 0.58 and rounds its corners by that
  // radius.
  const float body = sdBox(p - Vec2(0, -0.3f), Vec2(0.62f, 0.5f)) - 0.08f;
  // Shackle: the upper half of a ring on two straight legs that go down into the body.
  const Vec2 q = p - Vec2(0, 0.25f);
  // The band runs from radius 0.29 to 0.51. 1e3 means far away, so unite ignores the lower half.
  const float arc = q.y >= 0 ? std::abs(sdCircle(q, 0.4f)) - 0.11f : 1e3f;
  const float legs = unite(sdSegment(q, {-0.4f, 0.f}, {-0.4f, -0.35f}, 0.11f),
                           sdSegment(q, {0.4f, 0.f}, {0.4f, -0.35f}, 0.11f));
  const float keyhole = sdCircle(p - Vec2(0, -0.25f), 0.13f);
  // The keyhole is cut last, so that no other part fills it again.
  return cut(unite(body, unite(arc, legs)), keyhole);
}

float sdCoin(Vec2 p) {
  // A disc with a groove near its rim and a stamped slot in the middle.
  const float disc = sdCircle(p, 0.92f);
  const float groove = std::abs(sdCircle(p, 0.7f)) - 0.05f;
  const float slot = sdBox(p, Vec2(0.1f, 0.38f));
  return cut(cut(disc, groove), slot);
}

float sdPlay(Vec2 p) {
  const Vec2 v[3] = {{-0.55f, 0.75f}, {0.8f, 0.f}, {-0.55f, -0.75f}};
  return sdPolygon(p, v, 3) - 0.05f;
}

float sdPause(Vec2 p) {
  return unite(sdBox(p - Vec2(-0.35f, 0), Vec2(0.2f, 0.72f)), sdBox(p - Vec2(0.35f, 0), Vec2(0.2f, 0.72f))) - 0.05f;
}

float sdGear(Vec2 p) {
  const float r = glm::length(p);
  const float a = std::atan2(p.y, p.x);
  // Eight square-ish teeth: the radius steps between 0.68 and 0.92 around the circle.
  const float tooth = std::cos(a * 8.f);
  const float outer = tooth > 0.2f ? 0.92f : 0.7f;
  const float body = r - outer;
  const float hole = sdCircle(p, 0.3f);
  return cut(body, hole);
}

float sdHome(Vec2 p) {
  const Vec2 roof[3] = {{-0.95f, 0.05f}, {0.f, 0.9f}, {0.95f, 0.05f}};
  // The walls reach up to 0.08 and the roof starts at 0.05, so the overlap leaves no seam.
  const float house = unite(sdPolygon(p, roof, 3), sdBox(p - Vec2(0, -0.4f), Vec2(0.62f, 0.48f)));
  // The door goes down to -0.9, past the floor at -0.88, and so is open at the bottom.
  const float door = sdBox(p - Vec2(0, -0.6f), Vec2(0.18f, 0.3f));
  return cut(house, door);
}

float sdBack(Vec2 p) {  // a chevron pointing left
  const Vec2 v[6] = {{0.35f, 0.85f}, {0.6f, 0.6f}, {0.0f, 0.f}, {0.6f, -0.6f}, {0.35f, -0.85f}, {-0.5f, 0.f}};
  return sdPolygon(p, v, 6);
}

float sdFlag(Vec2 p) {
  const float pole = sdBox(p - Vec2(-0.6f, -0.05f), Vec2(0.07f, 0.9f));
  const Vec2 cloth[4] = {{-0.55f, 0.85f}, {0.85f, 0.55f}, {-0.55f, 0.15f}, {-0.55f, 0.85f}};
  return unite(pole, sdPolygon(p, cloth, 3));
}

float sdCampfire(Vec2 p) {
  const float logs = unite(sdSegment(p, {-0.8f, -0.85f}, {0.8f, -0.45f}, 0.12f),
                           sdSegment(p, {0.8f, -0.85f}, {-0.8f, -0.45f}, 0.12f));
  // Flame: a teardrop, a circle with a point on top.
  const Vec2 q = p - Vec2(0, -0.1f);
  // The base is as wide as the circle and lies on its middle line, which joins the two smoothly at
  // the sides.
  const Vec2 tip[3] = {{-0.38f, 0.f}, {0.f, 0.95f}, {0.38f, 0.f}};
  const float flame = unite(sdCircle(q, 0.38f), sdPolygon(q, tip, 3));
  return unite(logs, flame);
}

float sdSword(Vec2 p) {
  const Vec2 blade[5] = {{-0.16f, -0.3f}, {0.16f, -0.3f}, {0.16f, 0.7f}, {0.f, 0.95f}, {-0.16f, 0.7f}};
  // The guard reaches up to -0.29, just over the blade's lower end at -0.3, so they join without a
  // gap.
  const float guard = sdSegment(p, {-0.5f, -0.38f}, {0.5f, -0.38f}, 0.09f);
  const float grip = sdSegment(p, {0.f, -0.45f}, {0.f, -0.78f}, 0.08f);
  return unite(unite(sdPolygon(p, blade, 5), guard), unite(grip, sdCircle(p - Vec2(0, -0.86f), 0.13f)));
}

float sdHelp(Vec2 p) {  // a question mark
  const Vec2 q = p - Vec2(0, 0.35f);
  // The ring is left open from -2.6 to -0.6 radians, about -149 to -34 degrees; the tail below
  // leads from its right end to the stem.
  const float a = std::atan2(q.y, q.x);
  // The hook: a ring from the left round the top to the lower right, then a stem down.
  const float hook = (a > -0.6f || a < -2.6f) ? std::abs(sdCircle(q, 0.42f)) - 0.13f : 1e3f;
  const float stem = sdSegment(p, {0.f, -0.05f}, {0.f, -0.3f}, 0.13f);
  const float tail = sdSegment(p, {0.34f, 0.1f}, {0.f, -0.05f}, 0.13f);
  return unite(unite(hook, stem), unite(tail, sdCircle(p - Vec2(0, -0.72f), 0.15f)));
}

float sdTurn(Vec2 p) {  // a ring from the right anticlockwise round to the bottom, a head at its end
  const float arc = (p.x > 0 && p.y < 0) ? 1e3f : std::abs(sdCircle(p, 0.6f)) - 0.13f;
  // Rounds off the ring's start with a disc of the band's half width; the other end runs into the
  // arrow head.
  const float cap = sdCircle(p - Vec2(0.6f, 0), 0.13f);
  const Vec2 head[3] = {{-0.05f, -0.22f}, {0.5f, -0.6f}, {-0.05f, -0.98f}};
  return unite(unite(arc, cap), sdPolygon(p, head, 3));
}

float iconDistance(Shape s, Vec2 p) {
  switch (s) {
    case Shape::Star: return sdStar(p);
    case Shape::Arrow: return sdArrow(p);
    case Shape::Lock: return sdLock(p);
    case Shape::Coin: return sdCoin(p);
    case Shape::Play: return sdPlay(p);
    case Shape::Pause: return sdPause(p);
    case Shape::Gear: return sdGear(p);
    case Shape::Home: return sdHome(p);
    case Shape::Back: return sdBack(p);
    case Shape::Flag: return sdFlag(p);
    case Shape::Campfire: return sdCampfire(p);
    case Shape::Sword: return sdSword(p);
    case Shape::Help: return sdHelp(p);
    case Shape::Turn: return sdTurn(p);
    // A shape without an icon fills the whole square.
    default: return sdBox(p, Vec2(1));
  }
}

// aa is the width of the soft edge: coverage is 0.5 on the outline, and with aa 1 it falls to 0
// half a unit outside. The small floor makes an aa of 0 a hard edge instead of a division by zero.
float coverageOf(float distance, float aa) { return glm::clamp(0.5f - distance / std::max(aa, 1e-6f), 0.f, 1.f); }

}  // namespace

const char* shapeName(Shape s) {
  const int i = int(s);
  return i >= 0 && i < kCount ? kNames[i] : "";
}

bool shapeFromName(std::string_view name, Shape& out) {
  // An unknown name leaves out untouched.
  const int i = findNameIgnoringCase(kNames, kCount, name);
  if (i < 0) return false;
  out = Shape(i);
  return true;
}

float roundedBoxDistance(Vec2 p, Vec2 half, float radius) {
  // At most half the shorter side: a 100 x 40 box with radius 30 gets 20, which makes its ends
  // half circles.
  radius = glm::clamp(radius, 0.f, std::min(half.x, half.y));
  const Vec2 q = glm::abs(p) - half + Vec2(radius);
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

float shapeCoverage(Shape s, Vec2 p, Vec2 size, float radius, float thickness, float aa) {
  const Vec2 half = size * 0.5f;
  switch (s) {
    case Shape::None: return (std::abs(p.x) <= half.x && std::abs(p.y) <= half.y) ? 1.f : 0.f;
    case Shape::RoundedBox: return coverageOf(roundedBoxDistance(p, half, radius), aa);
    case Shape::Circle: return coverageOf(glm::length(p) - std::min(half.x, half.y), aa);
    case Shape::Ring: {
      const float r = std::min(half.x, half.y);
      const float t = glm::clamp(thickness, 0.f, r);
      // The band lies inside the outer circle: with r 50 and t 10 its centre line is at 45 and it
      // covers 40 to 50.
      return coverageOf(std::abs(glm::length(p) - (r - t * 0.5f)) - t * 0.5f, aa);
    }
    default: {
      const float r = std::min(half.x, half.y);
      if (r <= 0) return 0.f;
      // Dividing by r enters the unit square, and multiplying brings the distance back to the
      // units of aa. The shorter side sets r, so icons are never stretched.
      return coverageOf(iconDistance(s, p / r) * r, aa);
    }
  }
}

std::vector<uint8_t> rasterizeIcon(Shape s, int px) {
  px = std::max(1, px);
  std::vector<uint8_t> out(size_t(px) * size_t(px));
  const float half = float(px) * 0.5f;
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      // Samples lie at pixel centres: with px 4 the first is at -1.5. Shapes are y up, so the
      // first row is the icon's bottom.
      const Vec2 p((float(x) + 0.5f) - half, (float(y) + 0.5f) - half);
      out[size_t(y) * size_t(px) + size_t(x)] =
          uint8_t(std::lround(255.f * shapeCoverage(s, p, Vec2(float(px)), 0, 0, 1.f)));
    }
  return out;
}

}  // namespace heft
