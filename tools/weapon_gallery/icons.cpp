/*
 * Makes the weapon list's pictures in two ways. Weapons are rendered one at a time in the caller's
 * world, once on black and once on white, and the two captures are combined into one picture with
 * transparency. The frames and the coin need no world: their pixels are computed straight from
 * shape coverage. A picture that fails adds a line to the returned problems, and the work goes on
 * with the next one.
 */
#include "tools/weapon_gallery/icons.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_module.h"
#include "engine/ui/shapes.h"
#include "game/save/new_save.h"

namespace heft::tools {
namespace {

// Local x (the flat side) toward the camera at -z, local y (the length) up and to the right.
Quat diagonalPose() {
  const Vec3 y = glm::normalize(Vec3(1, 1, 0));
  const Vec3 x(0, 0, -1);
  // The third column is the cross product of the other two, which makes the matrix a pure
  // rotation, as quat_cast needs.
  return glm::quat_cast(glm::mat3(x, y, glm::cross(x, y)));
}

// The capture is requested before the tick, since the tick draws the frame. Each call also moves
// the world on by 1/50 s.
FrameImage renderOnce(World& world, RenderModule& render, Camera& camera, const Color& clear) {
  camera.clearColor = clear;
  render.captureNextFrame();
  world.tick(1.f / 50);
  return render.lastCapture();
}

// Two renders on black and on white give each pixel's coverage: a covered pixel looks the same on
// both, an empty one differs by the whole range.
FrameImage unmatte(const FrameImage& onBlack, const FrameImage& onWhite) {
  FrameImage out = onBlack;
  for (size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
    float diff = 0;
    for (int c = 0; c < 3; ++c) diff += float(onWhite.rgba[i + size_t(c)]) - float(onBlack.rgba[i + size_t(c)]);
    // A pixel of 60 on black and 162 on white in each channel differs by 306 of 765, so alpha is
    // 0.6, stored as 153. The colour on black was dimmed by that alpha; dividing brings it back to
    // about 100. Empty pixels skip the division by zero.
    const float alpha = std::clamp(1.f - diff / (3 * 255.f), 0.f, 1.f);
    for (int c = 0; c < 3; ++c)
      out.rgba[i + size_t(c)] = alpha > 0 ? uint8_t(std::min(255.f, float(onBlack.rgba[i + size_t(c)]) / alpha)) : 0;
    out.rgba[i + 3] = uint8_t(std::lround(alpha * 255));
  }
  return out;
}

}  // namespace

std::vector<std::string> renderWeaponIcons(World& world, const std::filesystem::path& dir) {
  std::vector<std::string> problems;
  RenderModule* render = world.module<RenderModule>();
  if (!render) return {"no render module"};
  std::filesystem::create_directories(dir);

  GameObject* sun = world.createObject("Sun");
  sun->transform()->setEulerAngles({40, 35, 0});
  sun->addComponent<Light>();
  GameObject* cam = world.createObject("IconCamera");
  cam->transform()->setPosition({0, 0, -4.3f});
  Camera* camera = cam->addComponent<Camera>();
  // At 4.3 units this angle shows about 2.6 units each way in a square picture, so about 3.7 along
  // the diagonal the weapon lies on.
  camera->fieldOfView = 34;
  camera->clearMode = ClearMode::SolidColor;

  for (std::string_view name : game::kSwordNames) {
    GameObject* tpl = Assets::of(world).loadTemplate(name);
    if (!tpl) {
      problems.push_back(std::string(name) + ": no template");
      continue;
    }
    GameObject* w = instantiate(*tpl, Vec3(0), diagonalPose());
    // Otherwise gravity would move the weapon between the two renders, and their difference would
    // no longer be its coverage.
    if (auto* rb = w->getComponent<Rigidbody>()) rb->setKinematic(true);
    // Centre the picture on the weapon's middle.
    if (GameObject* c = w->findChild("center")) w->transform()->setPosition(-c->transform()->position());
    world.tick(1.f / 50);
    const FrameImage black = renderOnce(world, *render, *camera, {0, 0, 0, 1});
    const FrameImage white = renderOnce(world, *render, *camera, {1, 1, 1, 1});
    std::string error;
    if (!writePng(unmatte(black, white), dir / (std::string(name) + ".png"), error)) problems.push_back(error);
    // Removed before the next weapon is copied in, or both would show in the next picture.
    world.destroy(w);
  }
  world.destroy(cam);
  world.destroy(sun);
  world.tick(1.f / 50);
  return problems;
}

std::vector<std::string> writeShopPictures(const std::filesystem::path& dir, int px) {
  std::filesystem::create_directories(dir);
  struct Frame {
    const char* file;
    Color color;
    float thickness;
  } frames[] = {{"frame_select.png", {0.72f, 0.75f, 0.78f, 1}, 0.03f}, {"frame_inuse.png", {1.f, 0.79f, 0.2f, 1}, 0.065f}};
  std::vector<std::string> problems;
  for (const Frame& f : frames) {
    FrameImage img;
    img.width = img.height = px;
    img.rgba.assign(size_t(px) * size_t(px) * 4, 0);
    const Vec2 size{float(px), float(px)};
    for (int y = 0; y < px; ++y)
      for (int x = 0; x < px; ++x) {
        // The pixel's centre measured from the middle of the picture: with px = 128, x runs from
        // -63.5 to 63.5.
        const Vec2 p(float(x) + 0.5f - px * 0.5f, float(y) + 0.5f - px * 0.5f);
        // A ring: inside the outer rounded box and outside the inner one.
        const float outer = shapeCoverage(Shape::RoundedBox, p, size, px * 0.12f, 0, 1);
        const float t = px * f.thickness;
        // The inner box loses t on both sides and its corner radius shrinks by t too, so the ring
        // keeps its width round the corners. At 128 px the thin frame has t = 3.84 and radii of
        // 15.36 and 11.52.
        const float inner = shapeCoverage(Shape::RoundedBox, p, size - Vec2(2 * t), std::max(1.f, px * 0.12f - t), 0, 1);
        const float a = std::clamp(outer - inner, 0.f, 1.f);
        uint8_t* o = &img.rgba[(size_t(y) * size_t(px) + size_t(x)) * 4];
        // Transparent pixels get the colour as well; alpha alone shapes the ring.
        o[0] = uint8_t(f.color.r * 255);
        o[1] = uint8_t(f.color.g * 255);
        o[2] = uint8_t(f.color.b * 255);
        o[3] = uint8_t(std::lround(a * 255));
      }
    std::string error;
    if (!writePng(img, dir / f.file, error)) problems.push_back(error);
  }
  // The coin icon in its own colours (a tinted shape would turn white where the list tints it white).
  FrameImage coin;
  coin.width = coin.height = px;
  // One byte of coverage per pixel, which becomes the coin's alpha; the colour is the same
  // everywhere.
  const std::vector<uint8_t> mask = rasterizeIcon(Shape::Coin, px);
  coin.rgba.resize(mask.size() * 4);
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      const uint8_t a = mask[size_t(px - 1 - y) * size_t(px) + size_t(x)];  // the mask's row 0 is the bottom
      uint8_t* o = &coin.rgba[(size_t(y) * size_t(px) + size_t(x)) * 4];
      o[0] = 0xFF, o[1] = 0xC9, o[2] = 0x33, o[3] = a;
    }
  std::string error;
  if (!writePng(coin, dir / "coin.png", error)) problems.push_back(error);
  return problems;
}

}  // namespace heft::tools
