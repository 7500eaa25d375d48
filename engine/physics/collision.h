#pragma once
// What contact callbacks receive. Events are gathered after each physics step and sent then, to the
// behaviours on the collider's object and on its body's object.

#include <span>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace heft {

class Collider;
class GameObject;
class Rigidbody;

/// One point of a contact, as seen by the receiver.
struct ContactPoint {
  /// World position of the point (midway between the two surfaces).
  Vec3 point{0};
  /// Unit normal pointing from the other collider toward the receiver's collider.
  Vec3 normal{0, 1, 0};
  /// Distance between the surfaces; negative while they overlap.
  float separation = 0;
};

/// A collision between the receiver's collider and another one. Pointers are valid during the
/// callback only; keep Refs if you need them later.
struct Collision {
  /// The other collider; nullptr in an exit sent because it was destroyed.
  Collider* collider = nullptr;
  /// The other collider's body, or nullptr if it is static (or destroyed).
  Rigidbody* rigidbody = nullptr;
  /// The other body's object, or the other collider's object when it has no body (nullptr if that
  /// object was destroyed).
  GameObject* gameObject = nullptr;
  /// The receiver's own collider in this pair.
  Collider* thisCollider = nullptr;
  /// Identity of the other collider: the same in enter, stays and exit, even once it is gone.
  Handle colliderHandle;
  /// Layer of the other object when the contact was seen (valid even when it is gone).
  int layer = 0;
  /// True in an exit sent because the other side was destroyed or deactivated.
  bool otherGone = false;
  /// Receiver's velocity minus the other's at the first contact point, taken before the step.
  Vec3 relativeVelocity{0};
  /// Contact points of this step (empty in exits).
  std::span<const ContactPoint> contacts;
};

}  // namespace heft
