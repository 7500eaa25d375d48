#pragma once
// Where the two steering controls send a weapon, from its own axes: the left control's torque
// about the weapon's local z rolls it end over end along z × up; the right control's torque about
// its local x turns that heading while it lies flat.

#include "engine/core/math.h"

namespace heft::game {

/// The direction on the ground one press of the left control sends a weapon turned by
/// `rotation`: its own z axis crossed with world up, flattened and normalised. Zero when its z axis
/// stands nearly upright (it lies on its edge, and the left control only spins it).
inline Vec3 flipDirection(const Quat& rotation) {
  const Vec3 z = rotation * Vec3(0, 0, 1);
  const Vec3 d(-z.z, 0, z.x);  // z × (0, 1, 0)
  const float n = glm::length(d);
  return n > 0.3f ? d / n : Vec3(0);
}

}  // namespace heft::game
