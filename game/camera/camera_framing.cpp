#include "game/camera/camera_framing.h"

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

void setCullingMask(GameObject* cam, int mask) {
  if (cam)
    if (auto* c = cam->getComponent<Camera>()) c->cullingMask = mask;
}

}  // namespace heft::game
