/*
 * Maps clamped linear progress to an eased fraction, and converts curves to and from their text
 * names. The enum value doubles as the index into the name table, so both lookups depend on the
 * two lists sharing one order.
 */
#include "engine/tween/easing.h"

#include "engine/core/names.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace heft {

namespace {
constexpr float kPi = 3.14159265358979f;
// Entries follow the declaration order of Ease: OutQuad is 5 and "outQuad" sits at index 5. A new
// curve needs its name at the matching place.
const char* const kNames[] = {"linear",   "inSine",   "outSine",    "inOutSine", "inQuad", "outQuad",
                              "inOutQuad", "inCubic", "outCubic", "inOutCubic", "outCirc"};
constexpr int kCount = int(sizeof(kNames) / sizeof(kNames[0]));
}  // namespace

float ease(Ease curve, float t) {
  t = std::clamp(t, 0.f, 1.f);
  switch (curve) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.f);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.f - t);
    // The halves meet at 0.5; t = 0.75 gives 1 - 2 * 0.25 * 0.25 = 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.f - t;
      return 1.f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.f * t * t * t;
      const float u = 1.f - t;
      return 1.f - 4.f * u * u * u;
    }
    case Ease::OutCirc: {
      const float u = t - 1.f;
      return std::sqrt(std::max(0.f, 1.f - u * u));
    }
  }
  // A curve value outside the enum falls back to linear.
  return t;
}

const char* easeName(Ease curve) {
  const int i = int(curve);
  return i >= 0 && i < kCount ? kNames[i] : "";
}

bool easeFromName(std::string_view name, Ease& out) {
  const int i = findNameIgnoringCase(kNames, kCount, name);
  if (i < 0) return false;
  // Written only on a match, so a failed lookup leaves the caller's value alone.
  out = Ease(i);
  return true;
}

}  // namespace heft
