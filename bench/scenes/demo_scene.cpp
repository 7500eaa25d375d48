/*
 * Fills a world with a fixed set of lit objects by creating each GameObject, placing its transform
 * and setting component fields directly. buildRenderDemo is the entry point: it registers the
 * render types, sets up environment, sun and camera, then adds the objects. Meshes go through
 * shape, which turns a JSON description into a MeshRenderer, and keyframes through clip, which
 * turns JSON text into an AnimationClip. Nothing is returned, so callers find the objects again by
 * the names in the demo namespace.
 */
#include "bench/scenes/demo_scene.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/register.h"
#include "engine/render/sprite_renderer.h"

namespace heft {

namespace {

// `mesh` must be a JSON object with a string under "primitive"; the other keys are passed on as
// that primitive's parameters. Without a parent the position, angles and scale are effectively
// world values, with one they are relative to it.
GameObject* shape(World& w, const char* name, const char* material, const nlohmann::json& mesh, Vec3 pos, Vec3 euler = {0, 0, 0},
                  Vec3 scale = {1, 1, 1}, GameObject* parent = nullptr) {
  GameObject* g = w.createObject(name, parent);
  g->transform()->setLocalPosition(pos);
  g->transform()->setLocalEulerAngles(euler);
  g->transform()->setLocalScale(scale);
  auto* r = g->addComponent<MeshRenderer>();
  // Works on a copy because `mesh` is const and its "primitive" entry is still read below. The
  // entry is erased since setPrimitive takes the kind as a separate argument.
  nlohmann::json params = mesh;
  params.erase("primitive");
  r->setPrimitive(mesh["primitive"].get<std::string>(), params);
  r->setMaterial(material);
  return g;
}

// Malformed JSON text makes parse throw, so the literals passed in here have to be valid.
std::shared_ptr<AnimationClip> clip(const char* json) {
  auto c = std::make_shared<AnimationClip>();
  std::string err;
  AnimationClip::fromJson(nlohmann::json::parse(json), *c, err);
  return c;
}

}  // namespace

void buildRenderDemo(World& w) {
  registerRenderTypes();
  using J = nlohmann::json;

  GameObject* env = w.createObject("Environment");
  env->addComponent<Environment>();

  GameObject* sun = w.createObject(demo::kSun);
  sun->transform()->setLocalEulerAngles({50, 35, 0});  // from the upper left, into the screen
  sun->addComponent<Light>();

  GameObject* cam = w.createObject(demo::kCamera);
  // From 4.2 up and pitched 24 degrees down, the view axis meets the ground about 4.2 / tan(24) =
  // 9.4 ahead, near z = 2.9, in the midst of the props.
  cam->transform()->setLocalPosition({0, 4.2f, -6.5f});
  cam->transform()->setLocalEulerAngles({24, 0, 0});
  auto* camera = cam->addComponent<Camera>();
  // All bits set except bit 13. The marker at the end of this function uses the same constant, so
  // the two stay in step if the layer changes.
  camera->cullingMask = ~(1 << demo::kHiddenLayer);

  // The floor only receives shadows: drawing it into the shadow map would fill the whole map.
  shape(w, demo::kGround, "grass", J{{"primitive", "box"}, {"size", {40, 0.5, 40}}}, {0, -0.25f, 6})
      ->getComponent<MeshRenderer>()
      ->castShadows = false;
  // The floor box is 0.5 thick and centred at y = -0.25, which puts its top at y = 0. Props stand
  // on it by a y of half their height: the tower is 3 tall and sits at 1.5, the ball has radius
  // 0.7 and sits at 0.7.
  shape(w, demo::kTower, "stone", J{{"primitive", "box"}, {"size", {1, 3, 1}}, {"bevel", 0.08}}, {-3.5f, 1.5f, 3});
  shape(w, "Crate", "wood", J{{"primitive", "box"}, {"size", {1.2, 1.2, 1.2}}, {"bevel", 0.1}}, {1.8f, 0.6f, 0.5f}, {0, 25, 0});
  shape(w, "Ball", "danger_yellow", J{{"primitive", "sphere"}, {"radius", 0.7}}, {-0.3f, 0.7f, 3.5f});
  shape(w, "Ramp", "dirt", J{{"primitive", "wedge"}, {"size", {2, 1, 2.5}}}, {3.8f, 0.5f, 4}, {0, -20, 0});
  shape(w, "Pillar", "steel", J{{"primitive", "cylinder"}, {"radius", 0.4}, {"height", 2}}, {-5, 1, 6});
  shape(w, "Cone", "lava", J{{"primitive", "cone"}, {"radius", 0.6}, {"height", 1.4}}, {0.6f, 0.7f, 7});
  shape(w, "Capsule", "water", J{{"primitive", "capsule"}, {"radius", 0.4}, {"height", 1.8}}, {-1.2f, 0.9f, 0.4f});

  // A coin that spins and bobs.
  GameObject* coin = shape(w, "Coin", "coin", J{{"primitive", "torus"}, {"radius", 0.45}, {"tube", 0.15}}, {1.2f, 1.8f, 2.5f},
                           {90, 0, 0});
  // The root shares the coin's x and z, so the coin hangs straight above it and turns in place.
  // Spinning the root also leaves the coin's own 90 degree tilt alone.
  GameObject* coinRoot = w.createObject("CoinSpinner");
  coinRoot->transform()->setLocalPosition({1.2f, 0, 2.5f});
  coin->transform()->setParent(coinRoot->transform());
  auto* anim = coinRoot->addComponent<Animator>();
  // An empty path addresses the object holding the Animator, and "Coin" its child, so the child's
  // name and parenting must match. The last keys repeat the first pose (360 degrees is 0 again,
  // height 1.6 is back after 1.9), so the loop has no jump.
  anim->addState("spin", clip(R"({"loop": true, "length": 2, "tracks": [
      {"path": "", "property": "rotation", "keys": [[0, [0, 0, 0]], [2, [0, 360, 0]]]},
      {"path": "Coin", "property": "position", "keys": [[0, [0, 1.6, 0]], [1, [0, 1.9, 0]], [2, [0, 1.6, 0]]]}]})"));
  anim->defaultState = "spin";

  // A campfire: logs, a glowing sprite and fire particles.
  GameObject* fire = w.createObject("Campfire");
  fire->transform()->setLocalPosition({-1.6f, 0, 7});
  // The logs are turned 90 degrees about different axes, so they lie flat and cross at right
  // angles. Their y of 0.12 equals their radius, which rests them on the ground.
  shape(w, "Log1", "trunk3", J{{"primitive", "cylinder"}, {"radius", 0.12}, {"height", 1.1}, {"segments", 8}}, {0, 0.12f, 0},
        {0, 0, 90}, {1, 1, 1}, fire);
  shape(w, "Log2", "trunk3", J{{"primitive", "cylinder"}, {"radius", 0.12}, {"height", 1.1}, {"segments", 8}}, {0, 0.12f, 0},
        {90, 0, 0}, {1, 1, 1}, fire);
  auto* flames = fire->addComponent<ParticleEmitter>();
  // 40 particles a second living 0.8 s keep about 32 in the air. The end colour's alpha of 0 lets
  // them fade out instead of vanishing abruptly.
  flames->rate = 40;
  flames->lifetime = 0.8f;
  flames->speed = 1.4f;
  flames->spread = 15;
  flames->startSize = 0.5f;
  flames->endSize = 0.15f;
  flames->startColor = Color(1, 0.6f, 0.24f, 0.9f);
  flames->endColor = Color(1, 0.88f, 0.54f, 0);
  GameObject* glow = w.createObject("Glow", fire);
  glow->transform()->setLocalPosition({0, 0.6f, 0});
  auto* sprite = glow->addComponent<SpriteRenderer>();
  sprite->sprite = "glow";
  sprite->billboard = true;
  sprite->size = {2.2f, 2.2f};
  sprite->color = Color(1, 0.75f, 0.35f, 0.55f);

  // Drawn only by a camera whose mask names layer 13 (the world camera's does not).
  GameObject* hidden = shape(w, demo::kHiddenMarker, "magenta", J{{"primitive", "sphere"}, {"radius", 0.8}}, {2.2f, 2.5f, 1});
  hidden->setLayer(demo::kHiddenLayer);
}

}  // namespace heft
