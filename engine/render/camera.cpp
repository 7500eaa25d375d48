/*
 * Builds a camera's matrices from its transform and converts between world points and screen
 * pixels. The conversions use the same clamped viewport and projection in both directions, so the
 * aspect ratio comes from the viewport rectangle, not the whole screen. Screen y runs down while
 * viewport y runs up, hence the flips by screenHeight. Enabling and disabling keep the render
 * module's camera list current.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/render_module.h"

namespace heft {

Mat4 Camera::viewMatrix() const {
  const Transform* t = transform();
  // Conjugating inverts a unit quaternion. The object's scale is left out, so scaling a camera
  // does not distort its view.
  const Mat4 inverseWorld = glm::mat4_cast(glm::conjugate(t->rotation())) * glm::translate(Mat4(1), -t->position());
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * inverseWorld;  // +z forward becomes GL's -z
}

Mat4 Camera::projectionMatrix(float aspect) const {
  // The clamps keep the perspective divide finite: far stays beyond near even when the fields are
  // equal or reversed.
  const float n = std::max(1e-4f, nearClip);
  const float f = std::max(n + 1e-3f, farClip);
  return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.f, 179.f)), std::max(1e-4f, aspect), n, f);
}

Vec3 Camera::worldToScreenPoint(const Vec3& p, int screenWidth, int screenHeight) const {
  const Vec4 r = glm::clamp(viewport, Vec4(0), Vec4(1));
  const float vw = r.z * float(screenWidth), vh = r.w * float(screenHeight);
  const Vec4 clip = projectionMatrix(vh > 0 ? vw / vh : 1.f) * viewMatrix() * Vec4(p, 1);
  // Keeps a point in the camera's own plane from dividing by zero. Behind the camera w is negative
  // and x, y come out mirrored, so callers must check the returned z.
  const float w = std::fabs(clip.w) > 1e-9f ? clip.w : 1e-9f;
  const Vec3 ndc = Vec3(clip) / w;
  const float x = r.x * float(screenWidth) + (ndc.x * 0.5f + 0.5f) * vw;
  const float yUp = r.y * float(screenHeight) + (ndc.y * 0.5f + 0.5f) * vh;
  return {x, float(screenHeight) - yUp, glm::dot(p - transform()->position(), transform()->forward())};
}

Vec3 Camera::screenPointDirection(const Vec2& s, int screenWidth, int screenHeight) const {
  const Vec4 r = glm::clamp(viewport, Vec4(0), Vec4(1));
  const float vw = r.z * float(screenWidth), vh = r.w * float(screenHeight);
  const float ndcX = vw > 0 ? (s.x - r.x * float(screenWidth)) / vw * 2.f - 1.f : 0.f;
  const float ndcY = vh > 0 ? ((float(screenHeight) - s.y) - r.y * float(screenHeight)) / vh * 2.f - 1.f : 0.f;
  // Through the inverse projection to view space (GL's -z forward), then into the world.
  const Vec4 view = glm::inverse(projectionMatrix(vh > 0 ? vw / vh : 1.f)) * Vec4(ndcX, ndcY, -1, 1);
  const Vec3 dirView = glm::normalize(Vec3(view.x, view.y, -view.z) / (std::fabs(view.w) > 1e-12f ? view.w : 1e-12f));
  return glm::normalize(transform()->rotation() * dirView);
}

Vec3 Camera::screenToWorldPoint(const Vec3& s, int screenWidth, int screenHeight) const {
  const Vec3 dir = screenPointDirection(Vec2(s), screenWidth, screenHeight);
  const float along = glm::dot(dir, transform()->forward());
  // s.z is measured along forward, not along the ray: with along = 0.5 and s.z = 10 the point lies
  // 20 units down the ray.
  return transform()->position() + dir * (s.z / std::max(1e-6f, along));
}

void Camera::onEnable() { RenderModule::of(world()).cameras.add(this); }
void Camera::onDisable() {
  if (auto* m = world().module<RenderModule>()) m->cameras.remove(this);
}

}  // namespace heft
