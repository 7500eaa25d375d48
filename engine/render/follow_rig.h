#pragma once
// FollowRig: a camera rig that follows a target object's position smoothly. Put the cameras
// inside it; code sets the target and, when it wants, the rig's rotation (the rig never turns by
// itself). With no target it stays where it is.

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace heft {

class FollowRig : public Behaviour {
 public:
  /// What the rig follows (may be empty).
  Ref<Transform> target;
  /// Seconds the rig takes to catch up, roughly (critically damped); 0 follows at once.
  float smoothTime = 0.25f;
  /// Snaps to a new target's position instead of gliding there.
  bool snapOnNewTarget = false;

  /// Follows another object (nullptr: stay).
  void setTarget(Transform* t);
  void lateUpdate() override;

 private:
  Vec3 velocity_{0, 0, 0};
  bool snapPending_ = false;
};

}  // namespace heft
