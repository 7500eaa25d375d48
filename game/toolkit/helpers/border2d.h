#pragma once
// Border2D: an axis-aligned 2D rectangle (min and max corners) with clamping and inside tests.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/math.h"

namespace Tolva::Defines {

struct Border2D {
  Border2D() = default;
  Border2D(float minX, float minY, float maxX, float maxY) : _minX(minX), _minY(minY), _maxX(maxX), _maxY(maxY) {}
  Border2D(heft::Vec2 min, heft::Vec2 max) : Border2D(min.x, min.y, max.x, max.y) {}
  static Border2D zero() { return {}; }

  heft::Vec2 MinVector2() const { return {_minX, _minY}; }
  heft::Vec2 MaxVector2() const { return {_maxX, _maxY}; }
  float XHalf() const { return (_minX + _maxX) / 2; }
  float YHalf() const { return (_minY + _maxY) / 2; }
  heft::Vec2 Center() const { return {XHalf(), YHalf()}; }
  /// Smallest and largest of |minX|, |minY|, |maxX|, |maxY|.
  float minDistance() const { return std::min({std::abs(_minX), std::abs(_minY), std::abs(_maxX), std::abs(_maxY)}); }
  float maxDistance() const { return std::max({std::abs(_minX), std::abs(_minY), std::abs(_maxX), std::abs(_maxY)}); }
  /// Clamps a point into the rectangle (shrunk by the half extent `size` on every side).
  heft::Vec2 ResetPos(heft::Vec2 p, heft::Vec2 size = heft::Vec2(0)) const {
    return {std::clamp(p.x, _minX + size.x, std::max(_minX + size.x, _maxX - size.x)),
            std::clamp(p.y, _minY + size.y, std::max(_minY + size.y, _maxY - size.y))};
  }
  /// Integer forms: the integer point of the (shrunk) rectangle nearest to `p` on each axis; an
  /// axis holding no integer point gives the rounded clamp.
  glm::ivec2 ResetPos(glm::ivec2 p, glm::ivec2 size = glm::ivec2(0)) const {
    auto axis = [](int v, float lo, float hi) {
      const float top = std::max(lo, hi);
      const int a = int(std::ceil(lo)), b = int(std::floor(top));
      if (a > b) return int(std::lround(std::clamp(float(v), lo, top)));
      return std::clamp(v, a, b);
    };
    return {axis(p.x, _minX + float(size.x), _maxX - float(size.x)), axis(p.y, _minY + float(size.y), _maxY - float(size.y))};
  }
  bool InBorder(glm::ivec2 p) const { return InBorder(heft::Vec2(p)); }
  bool InBorder(glm::ivec2 p, glm::ivec2 size) const { return InBorder(heft::Vec2(p), heft::Vec2(size)); }
  bool InBorder(heft::Vec2 p) const { return p.x >= _minX && p.x <= _maxX && p.y >= _minY && p.y <= _maxY; }
  bool InBorder(heft::Vec2 p, heft::Vec2 size) const { return InBorder(p - size) && InBorder(p + size); }
  void Scale(heft::Vec2 s) {
    XScale(s.x);
    YScale(s.y);
  }
  void XScale(float s) { _minX *= s, _maxX *= s; }
  void YScale(float s) { _minY *= s, _maxY *= s; }
  friend Border2D operator+(const Border2D& b, heft::Vec2 e) {
    return {b._minX - e.x, b._minY - e.y, b._maxX + e.x, b._maxY + e.y};
  }
  friend Border2D operator+(const Border2D& b, int n) { return b + heft::Vec2(float(n)); }
  std::string ToString() const;

  float _minX = 0, _minY = 0, _maxX = 0, _maxY = 0;
};

}  // namespace Tolva::Defines
