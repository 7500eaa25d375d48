#include "engine/render/follow_rig.h"

#include "engine/core/game_object.h"
#include "engine/tween/smooth_damp.h"

namespace heft {

void FollowRig::setTarget(Transform* t) {
  if (t == target.get()) return;
  target = Ref<Transform>(t);
  snapPending_ = snapOnNewTarget;
}

void FollowRig::lateUpdate() {
  Transform* t = target.get();
  if (!t) return;
  Vec3 goal = t->position();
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
