// heft_levelshot LEVEL OUTDIR [WxH]: builds the level template "levels/level<LEVEL>" with a sun, a
// sky and a camera framed like the play camera's far view (behind and to the side of the weapon,
// looking down 40.5°), and writes OUTDIR/level<L>_<P>.png at each revive point P and
// OUTDIR/level<L>_flag.png at the flag, OUTDIR/level<L>_lit.png with the start's campfire lit, and OUTDIR/level<L>.png, an overview of the whole course from the same side.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "app/register_types.h"
#include "engine/physics/register.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/register.h"
#include "engine/render/render_module.h"
#include "engine/render/render_options.h"

using namespace heft;

namespace {

constexpr float kFrame = 1.f / 60.f;
// The play camera's far framing inside the follow rig (rig turned 0): offset from the target and
// Euler angles.
const Vec3 kFarOffset{5.8f, 9.8f, -1.55f};
const Vec3 kFarEuler{40.5f, -45.f, 0.f};

bool shoot(World& world, RenderModule& r, const std::filesystem::path& file) {
  for (int i = 0; i < 3; ++i) world.tick(kFrame);
  r.captureNextFrame();
  world.tick(kFrame);
  std::string err;
  if (!writePng(r.lastCapture(), file, err)) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return false;
  }
  std::printf("wrote %s\n", file.string().c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: heft_levelshot LEVEL OUTDIR [WxH]\n");
    return 2;
  }
  const std::string level = argv[1];
  const std::filesystem::path out = argv[2];
  RenderSettings settings;
  settings.width = 1280;
  settings.height = 720;
  if (argc > 3) std::sscanf(argv[3], "%dx%d", &settings.width, &settings.height);
  settings.vsync = false;
  settings.frameRateTarget = 0;

  // Every type a level may hold (its campfires, pick-ups, death zones and level objects).
  app::registerAllTypes();
  World world;
  std::string err;
  RenderModule* r = addRenderModule(world, settings, err);
  if (!r || r->headless()) {
    std::fprintf(stderr, "cannot open a window: %s\n", err.c_str());
    return 1;
  }
  PhysicsWorld::of(world);

  GameObject* tpl = Assets::of(world).loadTemplate("levels/level" + level);
  if (!tpl) {
    std::fprintf(stderr, "no template levels/level%s\n", level.c_str());
    return 1;
  }
  instantiate(*tpl);
  Environment* env = world.createObject("Environment")->addComponent<Environment>();
  GameObject* sun = world.createObject("Sun");
  sun->transform()->setLocalEulerAngles({50, -10, 0});  // from the upper left of the play view
  sun->addComponent<Light>()->shadows = true;
  GameObject* camObject = world.createObject("Camera");
  Camera* cam = camObject->addComponent<Camera>();
  cam->fieldOfView = 60;

  for (int i = 0; i < 90; ++i) world.tick(kFrame);  // fires and lava glow fill in
  std::filesystem::create_directories(out);
  std::vector<Vec3> marks;
  for (int p = 0; p < 5; ++p) {
    GameObject* point = world.find("revive" + level + "_" + std::to_string(p));
    if (!point) break;
    Vec3 target = point->transform()->position() + Vec3(0, 1, 0);
    marks.push_back(target);
    camObject->transform()->setPosition(target + kFarOffset);
    camObject->transform()->setEulerAngles(kFarEuler);
    if (!shoot(world, *r, out / ("level" + level + "_" + std::to_string(p) + ".png"))) return 1;
  }
  if (GameObject* flag = world.find("FlagString" + level)) {
    Vec3 target = flag->transform()->position() + Vec3(0, 1, 0);
    marks.push_back(target);
    camObject->transform()->setPosition(target + kFarOffset);
    camObject->transform()->setEulerAngles(kFarEuler);
    if (!shoot(world, *r, out / ("level" + level + "_flag.png"))) return 1;
  }
  if (marks.empty()) return 1;

  // The start's campfire lit, as an open point looks once reached, from the close framing.
  if (GameObject* start = world.find("revive" + level + "_0")) {
    const char* parts[][2] = {{"SF_Prop_Firepit_02", "matel"}, {"SF_Prop_Firepit_02_1", "trunk3"}, {"SF_Prop_Firepit_02_2", "trunk3"}};
    for (auto& part : parts)
      if (GameObject* c = start->findChild(part[0]))
        if (auto* mr = c->getComponent<MeshRenderer>()) mr->setMaterial(part[1]);
    if (GameObject* pp = start->findChild("pp")) pp->setActive(true);
    if (GameObject* spr = start->findChild("spr"))
      if (auto* s = spr->getComponent<SpriteRenderer>()) s->color.a = 1;
    for (int i = 0; i < 60; ++i) world.tick(kFrame);
    camObject->transform()->setPosition(start->transform()->position() + Vec3(1.94f, 5.3f, 2.f));
    camObject->transform()->setEulerAngles({60, -135, 0});
    if (!shoot(world, *r, out / ("level" + level + "_lit.png"))) return 1;
  }

  // Overview: the same view direction, pulled back along it until the course fits.
  Vec3 lo = marks[0], hi = marks[0];
  for (const Vec3& m : marks) {
    lo = glm::min(lo, m);
    hi = glm::max(hi, m);
  }
  const Vec3 centre = (lo + hi) * 0.5f;
  const float extent = glm::length(hi - lo);
  camObject->transform()->setEulerAngles({55, -45, 0});
  const Vec3 forward = camObject->transform()->forward();
  camObject->transform()->setPosition(centre - forward * (extent * 0.8f + 6.f));
  env->fog = false;  // the whole course, not what the player sees
  Light* light = sun->getComponent<Light>();
  light->shadowDistance = extent * 2.f;
  return shoot(world, *r, out / ("level" + level + ".png")) ? 0 : 1;
}
