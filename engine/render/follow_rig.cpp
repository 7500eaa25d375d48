#include "engine/render/follow_rig.h"

#include "engine/core/game_object.h"
#include "engine/tween/smooth_damp.h"

namespace heft {

void FollowRig::setTarget(Transform* t) {
  if (t == target.get()) return;
  target = Ref<Transform>(t);
  snapPending_ = snapOnNewTarget;
}

Vec3 FollowRig::goalFor(const Vec3& targetPosition) const {
  Transform* cam = aimCamera.get();
  if (!cam || cam->parent() != transform()) return targetPosition;
  const Vec3 p = cam->localPosition();
  const Vec3 f = cam->localRotation() * kForward;
  if (f.y > -1e-3f || p.y <= 0) return targetPosition;  // not looking down at the target's height
  const float t = -p.y / f.y;
  const Vec3 look = p + t * f;  // in the rig's space, at the rig's own height
  return targetPosition - transform()->rotation() * look;
}

void FollowRig::lateUpdate() {
  Transform* t = target.get();
  if (!t) return;
  Vec3 goal = goalFor(t->position());
  if (snapPending_ || smoothTime <= 0) {
    transform()->setPosition(goal);
    velocity_ = Vec3(0);
    snapPending_ = false;
    return;
  }
  // Real time: the camera keeps following while the game is frozen behind a panel.
  float dt = time().unscaledDeltaTime;
  transform()->setPosition(smoothDamp(transform()->position(), goal, velocity_, smoothTime, dt));
}

}  // namespace heft
