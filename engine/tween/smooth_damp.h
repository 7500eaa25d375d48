#pragma once
// Smooth-damp: moves a value towards a target like a critically damped spring, keeping its
// velocity between calls. `smoothTime` is roughly the time to reach the target.

#include <limits>

#include "engine/core/math.h"

namespace heft {

/// One step of `dt` seconds from `current` towards `target`; `velocity` is the caller's state.
/// Never overshoots the target; `maxSpeed` caps the speed (units per second).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = std::numeric_limits<float>::infinity());
/// The same for 2- and 3-vectors (the distance, not each axis, is damped and capped).
Vec2 smoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float dt,
                float maxSpeed = std::numeric_limits<float>::infinity());
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace heft
