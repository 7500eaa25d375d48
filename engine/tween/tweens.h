#pragma once
// Tween functions: start a tween of a transform or of any value reached through a getter and a
// setter. Each returns a handle for options (ease, delay, real time, completion) and kill:
//
//   tween::moveLocalY(*transform, 2.f, 0.5f).setEase(Ease::InOutSine).onComplete([] { ... });
//   tween::value<float>(*body, [body] { return body->mass(); },
//                       [body](const float& m) { body->setMass(m); }, 5.f, 1.f);

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_module.h"

namespace heft::tween {

// --- position ------------------------------------------------------------------------------------
/// World position to `to`.
TweenHandle move(Transform& t, const Vec3& to, float duration);
/// One world axis (0 x, 1 y, 2 z) to `to`; the other axes are left to whoever else moves them.
TweenHandle moveAxis(Transform& t, int axis, float to, float duration);
inline TweenHandle moveX(Transform& t, float to, float d) { return moveAxis(t, 0, to, d); }
inline TweenHandle moveY(Transform& t, float to, float d) { return moveAxis(t, 1, to, d); }
inline TweenHandle moveZ(Transform& t, float to, float d) { return moveAxis(t, 2, to, d); }
/// Local position to `to`.
TweenHandle moveLocal(Transform& t, const Vec3& to, float duration);
/// One local axis to `to`.
TweenHandle moveLocalAxis(Transform& t, int axis, float to, float duration);
inline TweenHandle moveLocalX(Transform& t, float to, float d) { return moveLocalAxis(t, 0, to, d); }
inline TweenHandle moveLocalY(Transform& t, float to, float d) { return moveLocalAxis(t, 1, to, d); }
inline TweenHandle moveLocalZ(Transform& t, float to, float d) { return moveLocalAxis(t, 2, to, d); }

// --- rotation (always the shortest way) --------------------------------------------------------
/// World rotation to Euler degrees (350° to 10° passes through 0°).
TweenHandle rotate(Transform& t, const Vec3& eulerDegrees, float duration);
TweenHandle rotate(Transform& t, const Quat& to, float duration);
/// Local rotation to Euler degrees or a quaternion.
TweenHandle rotateLocal(Transform& t, const Vec3& eulerDegrees, float duration);
TweenHandle rotateLocal(Transform& t, const Quat& to, float duration);
/// Turns by Euler degrees added to the rotation as it goes (about local axes, or world axes):
/// the turn adds to whatever else turns the object, and a full 360 turns once round.
TweenHandle rotateBy(Transform& t, const Vec3& eulerDegrees, float duration, bool localAxes = true);
/// Turns so that forward faces the world point (direction taken when the tween starts).
TweenHandle lookAt(Transform& t, const Vec3& worldPoint, float duration, const Vec3& worldUp = kUp);

// --- scale ---------------------------------------------------------------------------------------
/// Local scale to `to` (or to a uniform scale).
TweenHandle scale(Transform& t, const Vec3& to, float duration);
inline TweenHandle scale(Transform& t, float to, float d) { return scale(t, Vec3(to), d); }

// --- any value through a getter and a setter ------------------------------------------------
// The tween belongs to `owner`: it ends silently when owner is destroyed, so the closures may
// capture owner (or things it owns) by pointer. Supported T: float, Vec2, Vec3, Vec4, Color.
TweenHandle valueVec4(Component& owner, std::function<Vec4()> get, std::function<void(const Vec4&)> set,
                      const Vec4& to, float duration);
/// A rotation through a getter and setter (rigid-body rotation, for instance), the shortest way.
TweenHandle rotation(Component& owner, std::function<Quat()> get, std::function<void(const Quat&)> set,
                     const Quat& to, float duration);

namespace detail {
inline Vec4 pack(float v) { return {v, 0, 0, 0}; }
inline Vec4 pack(const Vec2& v) { return {v, 0, 0}; }
inline Vec4 pack(const Vec3& v) { return {v, 0}; }
inline Vec4 pack(const Vec4& v) { return v; }
inline Vec4 pack(const Color& c) { return c.vec(); }
template <class T>
T unpack(const Vec4& v) {
  if constexpr (std::is_same_v<T, float>) return v.x;
  else if constexpr (std::is_same_v<T, Vec2>) return Vec2(v);
  else if constexpr (std::is_same_v<T, Vec3>) return Vec3(v);
  else if constexpr (std::is_same_v<T, Color>) return Color(v.x, v.y, v.z, v.w);
  else return v;
}
}  // namespace detail

/// A value of type T from its current value (read when the tween starts) to `to`.
template <class T>
TweenHandle value(Component& owner, std::function<T()> get, std::function<void(const T&)> set, const T& to,
                  float duration) {
  return valueVec4(
      owner, [get = std::move(get)] { return detail::pack(get()); },
      [set = std::move(set)](const Vec4& v) { set(detail::unpack<T>(v)); }, detail::pack(to), duration);
}

}  // namespace heft::tween
