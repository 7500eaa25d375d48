#pragma once
// Results of ray and box casts.

#include "engine/core/math.h"

namespace heft {

class Collider;
class GameObject;
class Rigidbody;

/// Whether a query reports trigger colliders.
enum class QueryTriggers { UseSettings, Collide, Ignore };

/// One hit of a cast. Pointers are valid until objects are destroyed; keep Refs across frames.
struct RaycastHit {
  Vec3 point{0};        // world point of impact
  Vec3 normal{0, 1, 0}; // surface normal there
  float distance = 0;   // from the cast's origin along its direction
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, or nullptr if static
  GameObject* gameObject = nullptr; // the collider's object
};

}  // namespace heft
