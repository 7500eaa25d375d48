#pragma once

namespace heft {

/// Registers Rigidbody, the colliders and HingeJoint with their scene-file fields.
void registerPhysicsTypes();

}  // namespace heft
