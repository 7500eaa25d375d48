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
  /// A camera inside the rig whose view should be centred on the target: the rig then follows
  /// the target shifted so that this camera's line of sight, where it comes down to the target's
  /// height, meets the target. Empty: the rig's own origin follows the target.
  Ref<Transform> aimCamera;

  /// Where the rig goes for a target at `targetPosition`, given the aim camera's pose now.
  Vec3 goalFor(const Vec3& targetPosition) const;

  /// Follows another object (nullptr: stay).
  void setTarget(Transform* t);
  void lateUpdate() override;

 private:
  Vec3 velocity_{0, 0, 0};
  bool snapPending_ = false;
};

}  // namespace heft
