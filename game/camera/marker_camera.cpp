/*
 * Moves the camera a small fraction of the way each frame, after the frame's updates, towards a
 * distance band around the nearest marker, then aims it. The chosen marker is kept between frames
 * and is also the pivot of the orbit, which changes position and rotation directly while the
 * per-frame glide goes on correcting the distance.
 */
#include "game/camera/marker_camera.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_tweens.h"

namespace heft::game {

void camera::lateUpdate() {
  Transform& self = *transform();
  Vec3 p = self.position();
  // The nearest marker; a tie keeps the current one, a missing one is passed over.
  for (Transform* m : {up.get(), up2.get(), down.get(), down2.get()}) {
    if (!m) continue;
    if (!bang || glm::distance(m->position(), p) < glm::distance(bang->position(), p)) bang = Ref<Transform>(m);
  }
  if (Transform* b = bang.get()) {
    const Vec3 at = b->position();
    if (glm::distance(p, at) > kFar) {
      // Only x and z glide here, though the distance includes height. The factor applies per
      // frame: 12 units away along x, one frame moves 12 * 0.006 = 0.072.
      p.x = glm::mix(p.x, at.x, kGlide);
      p.z = glm::mix(p.z, at.z, kGlide);
    }
    if (glm::distance(p, at) < kNear) {
      // The marker mirrored through the camera, so mixing towards it backs away: an x offset of 5
      // grows by 0.03 in a frame.
      const Vec3 away = p + (p - at);
      p.x = glm::mix(p.x, away.x, kGlide);
      p.z = glm::mix(p.z, away.z, kGlide);
    }
  }
  const Transform* hi = up.get();
  if (Transform* d = down.get(); d && (!hi || !(hi->position().y > d->position().y))) hi = d;
  if (hi) p.y = glm::mix(p.y, hi->position().y, kRise);
  self.setPosition(p);
  const Transform *a = up2.get(), *b = down2.get();
  // Aimed after the move, since the direction depends on the new position.
  if (a && b) self.lookAt((a->position() + b->position()) * 0.5f);
  else if (a || b) self.lookAt((a ? a : b)->position());
}

void camera::rotate(float angle) {
  Transform& self = *transform();
  const Vec3 pivot = bang ? bang->position() : self.position();
  const Quat turn = glm::angleAxis(glm::radians(angle), Vec3(0, -1, 0));
  // Turning offset and rotation alike keeps the marker at the same place in the view. Without a
  // marker the offset is zero and the camera turns on the spot.
  self.setPosition(pivot + turn * (self.position() - pivot));
  self.setRotation(turn * self.rotation());
  turned_ += angle;
}

void camera::rotateto(float angle) {
  if (!std::isfinite(angle)) {
    log::warning("camera: refused to orbit by a non-finite angle");
    return;
  }
  startRoutine(rotateTo(angle));
}

Routine camera::rotateTo(float totalAngle) {
  if (!std::isfinite(totalAngle) || totalAngle == 0) co_return;
  const float halfAngle = 0.5f * totalAngle;
  float nowangle = 0;
  const float sign = totalAngle > 0 ? 1.f : -1.f;
  float rotateAngle = sign;
  // Compared along the turn's own direction, so the negative orbit is the mirror image.
  while (sign * nowangle < sign * halfAngle) {
    rotate(rotateAngle);
    nowangle += rotateAngle;
    rotateAngle *= 1.1f;
    co_await nextFrame();
  }
  // For 10 degrees the growing steps 1, 1.1, 1.21, 1.331 and 1.4641 reach 6.11; shrinking steps of
  // 1.61, 1.45 and 1.30 then end at about 10.47.
  while (sign * nowangle < sign * totalAngle) {
    rotate(rotateAngle);
    nowangle += rotateAngle;
    rotateAngle *= 0.9f;
    co_await nextFrame();
  }
  co_await nextFrame();
}

void cameraState::noplaying() {
  if (GameObject* c = swordCam.get()) c->setActive(true);
  if (Image* i = bg1.get()) tween::fade(*i, 1.f, kFade);
}

void cameraState::toplaying() {
  if (GameObject* c = swordCam.get()) c->setActive(false);
  if (Image* i = bg1.get()) tween::fade(*i, 0.f, kFade);
}

}  // namespace heft::game
