#pragma once
// Line segments that outline every collider, for a debug overlay.

#include "engine/core/math.h"

namespace heft {

/// One segment in world space.
struct DebugLine {
  Vec3 from{0};
  Vec3 to{0};
  Color color;
};

/// Colours used by the collider outline.
namespace debug_colors {
inline constexpr Color kStatic{0.6f, 0.6f, 0.6f};
inline constexpr Color kDynamic{0.2f, 1.f, 0.2f};
inline constexpr Color kSleeping{0.1f, 0.45f, 0.1f};
inline constexpr Color kKinematic{0.3f, 0.6f, 1.f};
inline constexpr Color kTrigger{1.f, 0.85f, 0.1f};
}  // namespace debug_colors

}  // namespace heft
