#pragma once
// Easing curves: map a tween's linear progress (0..1) to the eased fraction of the way.

#include <string_view>

namespace heft {

/// The easing curves the tweening service offers.
enum class Ease : int {
  Linear = 0,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  OutCirc,
};

/// Eased fraction for progress t in [0, 1] (t outside is clamped); ease(e, 0) = 0, ease(e, 1) = 1.
float ease(Ease curve, float t);
/// Name of a curve as scene files write it ("outQuad"); "" for values out of range.
const char* easeName(Ease curve);
/// Curve from its name (case-insensitive); false if there is none.
bool easeFromName(std::string_view name, Ease& out);

}  // namespace heft
