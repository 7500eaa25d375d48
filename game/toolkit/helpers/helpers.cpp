/*
 * Random draws, 2D directions and angles, decimal cutting, colour and range texts, and
 * accelerometer calibration, none of which keeps state between calls except the random part. Every
 * draw ends in one of the two RandomValue overloads, which pull from the single generator behind
 * Engine(). The integer overload leaves its upper bound out while the float one includes it and
 * accepts bounds in either order, and the vector, colour and border helpers inherit those rules.
 */
#include "game/toolkit/helpers/helpers.h"

#include <cfenv>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/platform/accelerometer.h"
#include "game/toolkit/helpers/parse.h"

namespace Tolva::Helpers {

std::mt19937& RandomHelper::Engine() {
  // Seeded from random_device on the first call. SetSeed replaces that state, so a repeatable run
  // must seed before its first draw.
  static std::mt19937 rng(std::random_device{}());
  return rng;
}

int RandomHelper::RandomValue(int min, int max) {
  // An empty range returns min without touching the generator; the distribution below requires min
  // <= max - 1.
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(Engine());
}

glm::ivec2 RandomHelper::RandomVector2Int(glm::ivec2 min, glm::ivec2 max) {
  // Braced initialisers are evaluated left to right, so x is drawn before y and a given seed
  // repeats the same vectors.
  return {RandomValue(min.x, max.x), RandomValue(min.y, max.y)};
}

glm::ivec3 RandomHelper::RandomVector3Int(glm::ivec3 min, glm::ivec3 max) {
  return {RandomValue(min.x, max.x), RandomValue(min.y, max.y), RandomValue(min.z, max.z)};
}

float RandomHelper::RandomValue(float min, float max) {
  if (min > max) std::swap(min, max);
  if (min == max) return min;
  // The distribution excludes its upper bound, so the bound is moved one float beyond max to make
  // max itself reachable; the min below cuts off a result that lands past it.
  float v = std::uniform_real_distribution<float>(min, std::nextafter(max, INFINITY))(Engine());
  return std::min(v, max);
}

heft::Vec2 RandomHelper::RandomVector2(float min, float max) {
  // One draw fills both components, so the point lies on the diagonal x = y. The four-argument
  // overload draws them separately.
  float v = RandomValue(min, max);
  return {v, v};
}

heft::Vec2 RandomHelper::RandomVector2(float minX, float minY, float maxX, float maxY) {
  return {RandomValue(minX, maxX), RandomValue(minY, maxY)};
}

heft::Vec3 RandomHelper::RandomVector3(heft::Vec3 min, heft::Vec3 max) {
  return {RandomValue(min.x, max.x), RandomValue(min.y, max.y), RandomValue(min.z, max.z)};
}

heft::Vec2 RandomHelper::RandomDirection2D() {
  // Starting at zero forces a first draw, and a zero draw is repeated because normalising it would
  // divide by zero.
  heft::Vec2 v(0);
  while (v == heft::Vec2(0)) v = RandomVector2(-1, -1, 1, 1);
  return glm::normalize(v);
}

heft::Vec3 RandomHelper::Random3DDirection() {
  heft::Vec3 v(0);
  while (v == heft::Vec3(0)) v = RandomVector3(heft::Vec3(-1), heft::Vec3(1));
  return glm::normalize(v);
}

heft::Quat RandomHelper::RandomRotation2D() { return RandomRotation2D(0, 360); }

heft::Quat RandomHelper::RandomRotation2D(float angle, float angle2) {
  return heft::quatFromEuler({0, 0, RandomValue(angle, angle2)});
}

int RandomHelper::RandomRotateDir() { return RandomValue(1, 101) <= 50 ? 1 : -1; }

// The 1e-4 makes up for a product that lands a hair below a whole number, which would otherwise
// lose one of the hundred values.
bool RandomHelper::RandomBool(float trueRatio) {
  // Drawn from 1 to 100 (the upper bound excluded from 101), so 0.3 is true for 1..30: 30 %.
  return float(RandomValue(1, 101)) <= trueRatio * 100.f + 1e-4f;
}

heft::Color RandomHelper::RandomColor() { return {RandomValue(0.f, 1.f), RandomValue(0.f, 1.f), RandomValue(0.f, 1.f), 1}; }

heft::Color RandomHelper::RandomColor(heft::Color a, heft::Color b) {
  // Each channel is drawn on its own, so the result need not lie on the blend between a and b.
  return {RandomValue(a.r, b.r), RandomValue(a.g, b.g), RandomValue(a.b, b.b), RandomValue(a.a, b.a)};
}

heft::Vec2 RandomHelper::RandomPosition2DInBorder(const Defines::Border2D& b, heft::Vec2 offset, heft::Vec2 size) {
  // The offset shifts both sides and size narrows each: x sides 0 and 10 with offset 1 and size 2
  // give 3 to 9. If size is large enough to make the bounds cross, RandomValue swaps them.
  return {RandomValue(b._minX + offset.x + size.x, b._maxX + offset.x - size.x),
          RandomValue(b._minY + offset.y + size.y, b._maxY + offset.y - size.y)};
}

std::optional<heft::Vec2> RandomHelper::RandomPosition2DInBorderAwayFromTarget(const Defines::Border2D& border,
                                                                               heft::Vec2 targetPos, float distance,
                                                                               int maxTries) {
  const float need = std::min(border.maxDistance(), distance);
  for (int i = 0; i < maxTries; ++i) {
    heft::Vec2 p = RandomPosition2DInBorder(border);
    if (glm::length(p - targetPos) >= need) return p;
  }
  heft::log::warning("RandomHelper: no point of " + border.ToString() + " lies " + FormatFloat(need) +
                     " from the target after " + std::to_string(maxTries) + " tries");
  return std::nullopt;
}

TwoDDirection TwoDHelper::Get2DDirection(heft::Vec2 n) {
  const float e = 0.01f;
  // An axis direction needs the other component to be exactly 0: (0.5, 0) is Right, while (0.5,
  // 0.005) fits no case and gives None.
  if (n.x == 0) {
    if (n.y >= e) return TwoDDirection::Upper;
    if (n.y <= -e) return TwoDDirection::Lower;
    return TwoDDirection::None;
  }
  if (n.x >= e) {
    if (n.y >= e) return TwoDDirection::UpperRight;
    if (n.y == 0) return TwoDDirection::Right;
    if (n.y <= -e) return TwoDDirection::LowerRight;
  } else if (n.x <= -e) {
    if (n.y <= -e) return TwoDDirection::LowerLeft;
    if (n.y == 0) return TwoDDirection::Left;
    if (n.y >= e) return TwoDDirection::UpperLeft;
  }
  return TwoDDirection::None;
}

heft::Vec2 TwoDHelper::GetDir(heft::Vec2 selfPos, heft::Vec2 targetPos) {
  heft::Vec2 d = targetPos - selfPos;
  // Equal positions give the zero vector, since normalising it would yield NaN.
  return d == heft::Vec2(0) ? d : glm::normalize(d);
}

float TwoDHelper::GetAngle(heft::Vec2 dir) { return std::atan2(dir.y, dir.x) * 57.29578f; }

heft::Quat TwoDHelper::GetRotation(float angle) { return heft::quatFromEuler({0, 0, angle}); }

std::optional<int32_t> MathExtension::GetDigits(int digits) {
  if (digits < 0 || digits > 9) return std::nullopt;
  int32_t v = 1;
  for (int i = 0; i < digits; ++i) v *= 10;
  return v;
}

double MathExtension::unRound(double v, int digits) {
  if (digits <= 0) return v;
  if (digits > 15) return v;
  // floor goes towards negative infinity, so with 2 digits -1.234 becomes -123.4, then -124, and
  // returns -1.24.
  const double p = std::pow(10.0, digits);
  // A hair of tolerance so 3.14 written as 3.13999... stays 3.14.
  return std::floor(v * p + 1e-9) / p;
}

double MathExtension::round(double v, int digits) {
  if (digits <= 0 || digits > 15) return v;
  const double p = std::pow(10.0, digits);
  // With 2 digits, 0.125 gives 12.5, then 12 and 0.12, while 0.375 gives 37.5, then 38 and 0.38.
  return std::nearbyint(v * p) / p;  // the default rounding mode: half to even
}

std::string ColorHelper::GetOctonaryByColor(const heft::Color& c) {
  auto ch = [](float v) {
    // Clamping keeps the value within two hex digits, which fit the buffer with their terminator.
    // 0.5 gives 127.5, cut to 127, written 7F.
    int i = int(std::clamp(v, 0.f, 1.f) * 255.f);
    char b[4];
    std::snprintf(b, sizeof b, "%02X", i);
    return std::string(b);
  };
  return "#" + ch(c.r) + ch(c.g) + ch(c.b) + ch(c.a);
}

heft::Vec2 StringHelper::ConvertToVector2(std::string_view s, char sep) {
  size_t p = s.find(sep);
  float a = 0, b = 0;
  if (p == std::string_view::npos) {
    if (!TryParse(s, a)) return heft::Vec2(0);
    return {a, a};
  }
  // A second separator means three or more parts, which is refused as a whole: with '~', "1~3"
  // gives (1, 3) but "1~2~3" gives (0, 0).
  if (s.find(sep, p + 1) != std::string_view::npos) return heft::Vec2(0);
  if (!TryParse(s.substr(0, p), a) || !TryParse(s.substr(p + 1), b)) return heft::Vec2(0);
  return {a, b};
}

heft::Quat AccelerationHelper::CalibrateAcclerometer() { return CalibrateFrom(heft::readAccelerometer()); }

heft::Quat AccelerationHelper::CalibrateFrom(heft::Vec3 reading) {
  if (glm::length(reading) < 1e-6f) return heft::Quat(1, 0, 0, 0);
  // glm::rotation needs unit vectors, hence the zero check above and the normalising here. The
  // inverse returned turns the calibrated pose back to (0, 0, -1): after calibrating on (0, -1,
  // 0), FixAcceleration maps that same reading to (0, 0, -1).
  const heft::Quat turn = glm::rotation(heft::Vec3(0, 0, -1), glm::normalize(reading));
  return glm::inverse(turn);
}

}  // namespace Tolva::Helpers
