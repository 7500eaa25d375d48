#pragma once
// Stateless helpers: random values, 2D directions and angles, decimals, colour and range texts,
// frame lengths in milliseconds, and the accelerometer's calibration.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/time.h"
#include "game/toolkit/helpers/border2d.h"
#include "game/toolkit/helpers/enum_helper.h"

namespace heft {
class World;
class Camera;
}  // namespace heft

namespace Tolva::Helpers {

/// Margins kept from the screen's four sides, in pixels.
struct ScreenOffset {
  float top = 0, right = 0, bottom = 0, left = 0;
};

/// The eight 2D directions and none.
enum class TwoDDirection : int { None = 0, Upper, UpperRight, Right, LowerRight, Lower, LowerLeft, Left, UpperLeft };

template <>
struct EnumNames<TwoDDirection> {
  static constexpr std::array<std::string_view, 9> names{"None", "Upper", "UpperRight", "Right", "LowerRight",
                                                         "Lower", "LowerLeft", "Left", "UpperLeft"};
};

class RandomHelper {
 public:
  /// The generator every helper draws from (seed it for repeatable runs).
  static std::mt19937& Engine();
  static void SetSeed(uint32_t seed) { Engine().seed(seed); }
  /// Integer from min to max - 1 (min when the range is empty).
  static int RandomValue(int min, int max);
  /// Float between min and max (either order), both included.
  static float RandomValue(float min, float max);
  static heft::Vec2 RandomVector2(float min, float max);
  /// Integer vector with each component from min to max - 1 (min when the range is empty).
  static glm::ivec2 RandomVector2Int(glm::ivec2 min, glm::ivec2 max);
  /// Integer vector with each component from min to max - 1 (min when the range is empty).
  static glm::ivec3 RandomVector3Int(glm::ivec3 min, glm::ivec3 max);
  static heft::Vec2 RandomVector2(float minX, float minY, float maxX, float maxY);
  static heft::Vec3 RandomVector3(heft::Vec3 min, heft::Vec3 max);
  /// A unit vector in a random direction (never drawn from a zero vector).
  static heft::Vec2 RandomDirection2D();
  static heft::Vec3 Random3DDirection();
  /// Rotation about z by an angle between 0° and 360°, or between two angles.
  static heft::Quat RandomRotation2D();
  static heft::Quat RandomRotation2D(float angle, float angle2);
  /// 1 or -1, even odds (an integer drawn from 1 to 100 is 50 or less).
  static int RandomRotateDir();
  /// True with probability `trueRatio` (0 never, 1 always): an integer drawn from 1 to 100 is at
  /// most trueRatio × 100.
  static bool RandomBool(float trueRatio);
  static heft::Color RandomColor();
  static heft::Color RandomColor(heft::Color a, heft::Color b);
  /// A value of an enumeration with EnumNames, drawn by index (from 1 when ignoring the first).
  /// A random value of enum T other than its first (the first when it is the only one).
  template <class T>
  static T RandomEnumIgnoreFirst() {
    return RandomEnum<T>(true);
  }
  template <class T>
  static T RandomEnum(bool ignoreFirst = false) {
    const int n = EnumHelper<T>::GetEnumLength();
    return T(RandomValue(ignoreFirst && n > 1 ? 1 : 0, n));
  }
  /// A point of the border, `offset` moved and `size` kept from its sides.
  static heft::Vec2 RandomPosition2DInBorder(const Defines::Border2D& border, heft::Vec2 offset = heft::Vec2(0),
                                             heft::Vec2 size = heft::Vec2(0));
  /// Redraws a point of the border until it lies at least min(border.maxDistance, distance) from
  /// the target, at most `maxTries` times; nothing (and a warning) when no draw qualified.
  static std::optional<heft::Vec2> RandomPosition2DInBorderAwayFromTarget(const Defines::Border2D& border,
                                                                          heft::Vec2 targetPos, float distance,
                                                                          int maxTries = kMaxTries);

  // Screen points are pixels of world.display() from the bottom left, y up; world points of the
  // screen lie on the 2D plane z = 0 as the main camera sees it (TwoDHelper::ScreenToWorld2D).
  // Each gives nothing when there is no main camera, no screen, or a corner that misses the plane.

  /// A world point between the world points of the screen corners (0, 0) and (width, height).
  static std::optional<heft::Vec2> RandomPosition2DInScreen(heft::World& world);
  /// As above, between the screen points size / 2 and (width, height) - size / 2.
  static std::optional<heft::Vec2> RandomPosition2DInScreen(heft::World& world, heft::Vec2 size);
  /// Redraws the previous until it lies at least `distance` from the target, at most `maxTries`
  /// times; nothing (and a warning) when no draw qualified.
  static std::optional<heft::Vec2> RandomPosition2DInScreenAwayFromTarget(heft::World& world, heft::Vec2 size,
                                                                          heft::Vec2 targetPos, float distance,
                                                                          int maxTries = kMaxTries);
  /// A screen point on one of the four edges (drawn evenly): right at x = width - size.x / 2 +
  /// right, bottom at y = size.y / 2 + bottom, left at x = size.x / 2 + left, top at y = height -
  /// size.y / 2 + top; the other coordinate random between the left and right (or bottom and top)
  /// lines. Nothing when the screen has no size.
  static std::optional<heft::Vec2> RandomPosition2DInScreenEdge(heft::World& world, heft::Vec2 size, float topOffset,
                                                                float rightOffset, float bottomOffset, float leftOffset);
  static std::optional<heft::Vec2> RandomPosition2DInScreenEdge(heft::World& world) {
    return RandomPosition2DInScreenEdge(world, heft::Vec2(0), 0, 0, 0, 0);
  }
  static constexpr int kMaxTries = 1000;
};

class TwoDHelper {
 public:
  /// The direction of a normal, with 0.01 as the least component that counts (see the cases).
  static TwoDDirection Get2DDirection(heft::Vec2 normal);
  static heft::Vec2 GetDir(heft::Vec2 selfPos, heft::Vec2 targetPos);
  /// atan2(y, x) in degrees.
  static float GetAngle(heft::Vec2 dir);
  static float GetAngle(heft::Vec2 from, heft::Vec2 to) { return GetAngle(to - from); }
  static float GetAngle(float x, float y) { return GetAngle(heft::Vec2(x, y)); }
  static heft::Quat GetRotation(heft::Vec2 dir) { return GetRotation(GetAngle(dir)); }
  static heft::Quat GetRotation(float angle);

  /// The camera the screen helpers use: the enabled one tagged "MainCamera", else the one the
  /// renderer draws the world with (the lowest depth that clears the screen), else the lowest.
  static heft::Camera* MainCamera(heft::World& world);
  /// The point of the plane z = 0 under a screen point (pixels from the bottom left); nothing
  /// without a main camera or a screen, or when the view ray runs beside or away from the plane.
  static std::optional<heft::Vec2> ScreenToWorld2D(heft::World& world, heft::Vec2 screenPoint);
  /// The main camera's screen point (pixels from the bottom left) of a world point; nothing
  /// without a camera or a screen.
  static std::optional<heft::Vec3> WorldToScreen(heft::World& world, heft::Vec3 worldPos);
  /// True when the world point lies in front of the main camera and its screen point p satisfies
  /// left <= p.x <= width - right and bottom <= p.y <= height - top.
  static bool InScreen(heft::World& world, heft::Vec3 worldPos, ScreenOffset offset = {});
};

class MathExtension {
 public:
  /// floor(v × 10^digits) / 10^digits for float or double values (v itself for digits ≤ 0); -1 for
  /// other types.
  template <class T>
  static double ToDecimalUnRound(T value, int digits) {
    if constexpr (!std::is_floating_point_v<T>) return -1;
    else return unRound(double(value), digits);
  }
  /// v rounded half to even to `digits` decimals (v itself for digits ≤ 0 or beyond 15, where a
  /// double has no more decimals to round); -1 for other types.
  template <class T>
  static double ToDecimalRound(T value, int digits) {
    if constexpr (!std::is_floating_point_v<T>) return -1;
    else return round(double(value), digits);
  }
  /// 10^digits for 0..9; nothing for digits outside (10^10 does not fit in 32 bits).
  static std::optional<int32_t> GetDigits(int digits);

 private:
  static double unRound(double v, int digits);
  static double round(double v, int digits);
};

class ColorHelper {
 public:
  /// "#RRGGBBAA", each channel the integer part of channel × 255 in upper-case hex.
  static std::string GetOctonaryByColor(const heft::Color& color);
};

class StringHelper {
 public:
  /// Two parts: (a, b); one part: (v, v); anything else, or a part that is no number: (0, 0).
  static heft::Vec2 ConvertToVector2(std::string_view rangeStr, char separator);
};

class TimeHelper {
 public:
  static int DeltaTime2MilliSecond(const heft::Time& t) { return int(t.deltaTime * 1000.f); }
  static int UnscaleDeltaTime2MilliSecond(const heft::Time& t) { return int(t.unscaledDeltaTime * 1000.f); }
};

class AccelerationHelper {
 public:
  /// The inverse of the rotation that turns (0, 0, -1) into the current reading (identity when the
  /// device reads zero: no accelerometer).
  static heft::Quat CalibrateAcclerometer();
  static heft::Quat CalibrateFrom(heft::Vec3 reading);
  static heft::Vec3 FixAcceleration(heft::Vec3 raw, const heft::Quat& calibrateQuaternion) {
    return calibrateQuaternion * raw;
  }
};

}  // namespace Tolva::Helpers
