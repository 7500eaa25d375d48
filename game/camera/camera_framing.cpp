#include "game/camera/camera_framing.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"

namespace heft::game {

namespace {
constexpr float kFrameSeconds = 0.5f;
}

void glideCameras(GameObject* mainCam, GameObject* swordCam, const CameraFraming& framing) {
  for (GameObject* cam : {mainCam, swordCam}) {
    if (!cam) continue;
    tween::moveLocal(*cam->transform(), framing.position, kFrameSeconds);
    tween::rotateLocal(*cam->transform(), framing.euler, kFrameSeconds);
  }
}

void turnRigTowards(GameObject& rig, const GameObject& target) {
  // Taking the whole rotation onto forward and negating its angles would also tilt and roll the
  // rig, up to a world on its side, depending on where the rig stood: only the heading turns.
  const Vec3 F = target.transform()->position(), R = rig.transform()->position();
  const Vec3 v = glm::angleAxis(glm::radians(45.f), kUp) * Vec3(F.x - R.x, 0, F.z - R.z);
  const float heading = glm::degrees(std::atan2(v.x, v.z));
  tween::rotate(*rig.transform(), Vec3(0, heading < 0 ? heading + 360 : heading, 0), kFrameSeconds);
}

void setCullingMask(GameObject* cam, int mask) {
  if (cam)
    if (auto* c = cam->getComponent<Camera>()) c->cullingMask = mask;
}

}  // namespace heft::game
