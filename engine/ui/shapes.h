#pragma once
// Built-in shapes that images draw without a picture: a rounded box, a circle and a ring (drawn
// exactly at any size), and icons (star, arrow, lock, coin, play, pause, gear, home, back, flag,
// campfire) defined as signed distances in a square and rasterised to coverage masks.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace heft {

enum class Shape : int {
  None = 0,  // a plain rectangle, or the image's sprite
  RoundedBox, Circle, Ring,
  Star, Arrow, Lock, Coin, Play, Pause, Gear, Home, Back, Flag, Campfire,
  Sword, Help, Turn,  // a sword upright, a question mark, a curved arrow turning anticlockwise
};

/// Name as scene files write it ("roundedBox"); "" when out of range.
const char* shapeName(Shape s);
/// Shape from its name (case-insensitive); false if there is none.
bool shapeFromName(std::string_view name, Shape& out);
/// True for the shapes drawn from a mask (the icons).
inline bool isIcon(Shape s) { return int(s) >= int(Shape::Star); }

/// Signed distance (negative inside) of a rounded box with half size `half` and corner `radius`.
float roundedBoxDistance(Vec2 p, Vec2 half, float radius);

/// Coverage (0..1) of a shape at point p of a rectangle of size `size` centred on (0, 0), for an
/// antialiasing width of `aa` units. Rounded boxes use `radius`; rings use `thickness`. Icons fill
/// the largest centred square.
float shapeCoverage(Shape s, Vec2 p, Vec2 size, float radius, float thickness, float aa);

/// A square coverage mask of an icon, `px` by `px`, row 0 at the bottom.
std::vector<uint8_t> rasterizeIcon(Shape s, int px);

}  // namespace heft
