/*
 * Steps a value towards a target with a damped spring; the scalar and vector overloads share one
 * template and differ only in type. The velocity written by one call feeds the next, so the caller
 * must keep one per damped value.
 */
#include "engine/tween/smooth_damp.h"

#include <algorithm>
#include <cmath>

namespace heft {

namespace {
// The spring's decay over one step, exp(-omega dt), by its usual polynomial approximation.
float decay(float omega, float dt) {
  const float x = omega * dt;
  return 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
}

template <class V>
V damp(V current, V target, V& velocity, float smoothTime, float dt, float maxSpeed) {
  // No time passes, so velocity stays as it is; this also keeps the division by dt below defined.
  if (dt <= 0) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float k = decay(omega, dt);
  V change = current - target;
  const V originalTarget = target;
  // With maxSpeed 10 and smoothTime 0.5 the gap counts as at most 5 units. An infinite maxSpeed
  // never triggers the clamp.
  const float maxChange = maxSpeed * smoothTime;
  const float len = glm::length(change);
  if (len > maxChange && len > 0) change *= maxChange / len;
  // The spring aims at the shortened gap's end, while the overshoot test still uses the real
  // target.
  target = current - change;
  const V temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * k;
  V output = target + (change + temp) * k;
  // Past the target: stop on it.
  if (glm::dot(originalTarget - current, output - originalTarget) > 0) {
    output = originalTarget;
    // Both operands are equal here, so the velocity becomes zero.
    velocity = (output - originalTarget) / dt;
  }
  return output;
}
}  // namespace

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
  glm::vec1 v(velocity);
  glm::vec1 out = damp(glm::vec1(current), glm::vec1(target), v, smoothTime, dt, maxSpeed);
  velocity = v.x;
  return out.x;
}

Vec2 smoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float dt, float maxSpeed) {
  return damp(current, target, velocity, smoothTime, dt, maxSpeed);
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt, float maxSpeed) {
  return damp(current, target, velocity, smoothTime, dt, maxSpeed);
}

}  // namespace heft
