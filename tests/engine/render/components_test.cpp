// Render components without a window: registration, headless frames, particles, animation,
// cameras' maths, and the demo scene file read through the registered fields.

#include <filesystem>
#include <fstream>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/assets/asset_paths.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "bench/scenes/demo_scene.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/register.h"
#include "engine/render/render_module.h"
#include "engine/render/render_options.h"
#include "engine/render/sprite_renderer.h"

namespace heft {
namespace {

// Length of one frame at 60 frames per second.
constexpr float kFrame = 1.f / 60;

// Gives each test its own world, with the render types registered before any component is added.
// No window is opened, and time moves only when a test ticks.
struct Headless : ::testing::Test {
  void SetUp() override { registerRenderTypes(); }
  void run(float seconds) {
    // Rounds to whole frames. Truncating could lose one when the float division lands just under a
    // whole number; 0.5 s gives 30 frames and 0.1 s gives 6.
    for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) world.tick(kFrame);
  }
  World world;
};

TEST_F(Headless, ComponentsRegisterWhileEnabledAndNothingIsDrawn) {
  std::string err;
  RenderSettings s;
  s.headless = true;
  RenderModule* m = addRenderModule(world, s, err);
  ASSERT_TRUE(m) << err;
  GameObject* g = world.createObject("cam");
  auto* cam = g->addComponent<Camera>();
  auto* mr = g->addComponent<MeshRenderer>();
  EXPECT_EQ(m->cameras.size(), 1u);
  EXPECT_EQ(m->meshRenderers.size(), 1u);
  // Disabling one component takes it alone off the module's list, while deactivating the object
  // below takes off the mesh renderer too.
  cam->setEnabled(false);
  EXPECT_EQ(m->cameras.size(), 0u);
  g->setActive(false);
  EXPECT_EQ(m->meshRenderers.size(), 0u);
  g->setActive(true);
  // Activating the object again is not enough for the camera, whose own switch is still off.
  cam->setEnabled(true);
  EXPECT_EQ(m->cameras.size(), 1u);
  (void)mr;
  world.destroy(g);
  // The lists are checked after some frames have run, by which time the destroyed object has to be
  // gone from both.
  run(0.1f);
  EXPECT_EQ(m->cameras.size(), 0u);
  EXPECT_EQ(m->meshRenderers.size(), 0u);

  EXPECT_TRUE(m->headless());
  // Counts drawn frames, so it stays at 0 although the world has ticked.
  EXPECT_EQ(m->framesRendered(), 0u);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "headless never starts SDL's video";
  EXPECT_TRUE(world.display().headless);
  EXPECT_FALSE(world.display().hasGL);
  EXPECT_FALSE(world.quitRequested());
}

TEST_F(Headless, TheDemoRunsAndMovesWithoutADisplay) {
  buildRenderDemo(world);
  Transform* coin = world.find("Coin")->transform();
  Transform* spinner = world.find("CoinSpinner")->transform();
  // One frame first, so that the components have started and the height is taken from a running
  // animation.
  world.tick(kFrame);
  const float heightBefore = coin->position().y;
  run(0.5f);
  EXPECT_NEAR(coin->position().y - heightBefore, 0.15f, 0.02f) << "the coin bobs headless too";
  // A quarter turn in half a second, which is 180 degrees per second.
  EXPECT_NEAR(spinner->eulerAngles().y, 90, 5) << "and spins";
  EXPECT_GT(world.find("Campfire")->getComponent<ParticleEmitter>()->particles().size(), 5u);
  EXPECT_EQ(RenderModule::of(world).framesRendered(), 0u);
}

TEST_F(Headless, LeavesTheDisplayATestSetAlone) {
  // Interface tests lay out against a display size of their choosing, with no window.
  world.display().width = 1920;
  world.display().height = 1080;
  // Adds a renderer, since the world has none yet. Neither that nor the frames after it may write
  // over the size set above.
  RenderModule::of(world);
  run(0.05f);
  EXPECT_EQ(world.display().width, 1920);
  EXPECT_EQ(world.display().height, 1080);
  EXPECT_TRUE(world.display().headless);
}

TEST_F(Headless, SecondRendererIsRefused) {
  // The world has its renderer from this call on, so the explicit addRenderModule below is the
  // second and returns null with a reason.
  RenderModule::of(world);
  std::string err;
  EXPECT_EQ(addRenderModule(world, RenderSettings{}, err), nullptr);
  EXPECT_NE(err.find("already has a renderer"), std::string::npos);
}

TEST_F(Headless, ParticlesFollowRateBurstLifetimeAndCap) {
  auto* e = world.createObject("fx")->addComponent<ParticleEmitter>();
  e->rate = 30;
  // Far longer than the run and without jitter, so no particle dies and the count equals what was
  // emitted. The tolerance of 1 allows for a fraction of a particle still owed at the end.
  e->lifetime = 10;
  e->lifetimeJitter = 0;
  run(1.0f);
  EXPECT_NEAR(double(e->particles().size()), 30, 1) << "30 per second for one second";

  // stop ends the emission but leaves living particles, hence the clear before the burst is
  // counted.
  e->stop();
  e->clear();
  e->burst = 12;
  // No tick follows, so the 12 can come from nothing but the burst.
  e->play();
  EXPECT_EQ(e->particles().size(), 12u) << "the burst is immediate";
  e->stop();
  // Set before emit, for the five particles to be born with it; they are checked 0.6 s later, past
  // their end. emit also works on a stopped emitter.
  e->lifetime = 0.5f;
  e->clear();
  e->emit(5);
  run(0.6f);
  EXPECT_EQ(e->particles().size(), 0u) << "short-lived particles are gone after their lifetime";

  e->maxParticles = 8;
  // Asks for 50 with room for 8: the surplus is dropped.
  e->emit(50);
  EXPECT_EQ(e->particles().size(), 8u);
}

TEST_F(Headless, ParticlesLeaveInTheConeAndFall) {
  auto* e = world.createObject("fx")->addComponent<ParticleEmitter>();
  // Switches the steady flow off, so the particles are those of emit(100) and nothing has changed
  // their velocity yet.
  e->emitting = false;
  e->spread = 10;
  e->speed = 4;
  e->gravity = 9.8f;
  e->lifetime = 5;
  e->emit(100);
  for (const Particle& p : e->particles()) {
    // The angle between the velocity and straight up, from the dot product of two unit vectors.
    // The extra hundredth of a degree is for float error.
    const float angle = glm::degrees(std::acos(glm::dot(glm::normalize(p.velocity), Vec3(0, 1, 0))));
    EXPECT_LE(angle, 10.01f);
    EXPECT_NEAR(glm::length(p.velocity), 4, 1e-4f);
  }
  run(1.0f);
  // No particle starts upwards faster than 4, and one second of gravity takes off 9.8, so the
  // fastest ends near -5.8.
  for (const Particle& p : e->particles()) EXPECT_LT(p.velocity.y, 0) << "gravity turned them round";
}

// Malformed JSON throws in parse, before fromJson sees it. A clip that fromJson refuses is
// reported as a test failure but still returned, as ASSERT cannot be used in a function with a
// return value.
std::shared_ptr<AnimationClip> clipFrom(const char* json) {
  auto c = std::make_shared<AnimationClip>();
  std::string err;
  EXPECT_TRUE(AnimationClip::fromJson(nlohmann::json::parse(json), *c, err)) << err;
  return c;
}

TEST_F(Headless, AnimatorPlaysNamedStatesAndMovesOn) {
  GameObject* g = world.createObject("gift");
  GameObject* lid = world.createObject("lid", g);
  auto* lidRenderer = lid->addComponent<MeshRenderer>();
  auto* a = g->addComponent<Animator>();
  // "idle" as last argument names the state that follows, which may be added later. An empty path
  // means the animator's own object, "lid" its child of that name, and a colour key may be hex
  // text or an array.
  a->addState("open", clipFrom(R"({"length": 1, "tracks": [
      {"path": "", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 2, 0]]]},
      {"path": "lid", "property": "color", "keys": [[0, "#FFFFFF"], [1, [1, 0, 0, 1]]]}]})"),
              "idle");
  a->addState("idle", clipFrom(R"({"loop": true, "length": 2, "tracks": [
      {"path": "", "property": "rotation", "keys": [[0, [0, 0, 0]], [2, [0, 360, 0]]]}]})"));
  // Has to be set before the first tick, which is when start() reads it.
  a->defaultState = "open";
  world.tick(kFrame);  // start() enters the default state
  EXPECT_EQ(a->currentState(), "open");
  run(0.5f);
  // Halfway from 0 to 2. One frame moves the object by about 0.033, so the tolerance covers a step
  // more or less.
  EXPECT_NEAR(g->transform()->localPosition().y, 1.0f, 0.05f);
  EXPECT_NEAR(lidRenderer->color().g, 0.5f, 0.05f);
  EXPECT_TRUE(lidRenderer->ownsMaterial()) << "a colour track tints this renderer only";
  run(0.6f);
  EXPECT_EQ(a->currentState(), "idle") << "a finished non-looping state goes on to next";
  // The last key is reached exactly although the frames step past it, and stays because "idle"
  // animates rotation alone.
  EXPECT_NEAR(g->transform()->localPosition().y, 2.0f, 1e-4f);
  // "idle" began when "open" ended, one second in: 0.6 s later it has turned 108 degrees.
  run(0.5f);
  EXPECT_NEAR(g->transform()->localEulerAngles().y, 108, 8);
  run(2.0f);
  // Two seconds are one full loop, so the angle is the same as before; one frame is 3 degrees,
  // well within the tolerance.
  EXPECT_NEAR(g->transform()->localEulerAngles().y, 108, 8) << "the loop comes round again";

  LogCapture log;
  a->play("nope");
  EXPECT_TRUE(log.contains(LogLevel::Error, "no state 'nope'"));
  EXPECT_EQ(a->currentState(), "idle");
}

TEST_F(Headless, AnimatorHoldsTheLastPoseAndCanRunOnRealTime) {
  GameObject* g = world.createObject("panel");
  auto* a = g->addComponent<Animator>();
  // Neither path nor length is given: the track applies to the animator's own object and the clip
  // ends with its last key, at 0.3 s.
  a->addState("pop", clipFrom(R"({"tracks": [{"property": "scale", "keys": [[0, [1.2, 1.2, 1.2]], [0.3, [1, 1, 1]]]}]})"));
  a->unscaledTime = true;
  world.time().timeScale = 0;
  a->play("pop");
  // play() shows the first key at once, before any tick.
  EXPECT_NEAR(g->transform()->localScale().x, 1.2f, 1e-5f);
  run(0.5f);
  EXPECT_NEAR(g->transform()->localScale().x, 1.0f, 1e-5f) << "ran while the game was paused";
  // A finished state without a successor stops playing but remains the current one, with its last
  // pose held.
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(a->currentState(), "pop");
}

TEST(AnimationClipFile, MistakesAreNamed) {
  // Each row has a single mistake, and the message must point to it.
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"({"tracks": [{"property": "wobble", "keys": [[0, 1]]}]})", "unknown property 'wobble'"},
      {R"({"tracks": [{"property": "position", "keys": []}]})", "non-empty 'keys'"},
      {R"({"tracks": [{"property": "position", "keys": [[0]]}]})", "bad key"},
      {R"({"loop": 1, "tracks": []})", "'loop' must be true or false"},
      {R"({"length": 2})", "needs a 'tracks' array"},
  };
  for (const Case& c : cases) {
    AnimationClip clip;
    std::string err;
    EXPECT_FALSE(AnimationClip::fromJson(nlohmann::json::parse(c.json), clip, err));
    EXPECT_NE(err.find(c.message), std::string::npos) << c.json << " gave " << err;
  }
  AnimationClip clip;
  std::string err;
  // The keys are out of order on purpose, and a single number is accepted as a value. Sorted they
  // run from 1 at time 0 to 5 at time 2.
  ASSERT_TRUE(AnimationClip::fromJson(nlohmann::json::parse(R"({"tracks": [{"property": "position", "keys": [[2, 5], [0, 1]]}]})"),
                                      clip, err));
  EXPECT_FLOAT_EQ(clip.length, 2) << "length defaults to the last key";
  // Halfway between the two keys: 1 + (5 - 1) / 2 = 3. Times outside the range, as in the next two
  // checks, hold the nearest end key.
  EXPECT_FLOAT_EQ(clip.tracks[0].sample(1).x, 3) << "keys are sorted and interpolated";
  EXPECT_FLOAT_EQ(clip.tracks[0].sample(-1).x, 1);
  EXPECT_FLOAT_EQ(clip.tracks[0].sample(9).x, 5);
}

TEST_F(Headless, CameraMathsFollowTheWorldConventions) {
  GameObject* g = world.createObject("cam");
  auto* cam = g->addComponent<Camera>();
  // An unturned camera looks along +z, so from here the origin lies 10 units ahead, in the middle
  // of a 200 by 100 screen at (100, 50), with the depth in z.
  g->transform()->setLocalPosition({0, 0, -10});
  // A point straight ahead lands in the middle; one to the right (+x) lands right of it; one
  // above lands higher (smaller y from the top).
  Vec3 mid = cam->worldToScreenPoint({0, 0, 0}, 200, 100);
  EXPECT_NEAR(mid.x, 100, 1e-3f);
  EXPECT_NEAR(mid.y, 50, 1e-3f);
  EXPECT_NEAR(mid.z, 10, 1e-4f);
  EXPECT_GT(cam->worldToScreenPoint({1, 0, 0}, 200, 100).x, 100);
  EXPECT_LT(cam->worldToScreenPoint({0, 1, 0}, 200, 100).y, 50);
  EXPECT_LT(cam->worldToScreenPoint({0, 0, -20}, 200, 100).z, 0) << "behind the camera";
  // A quarter turn about y takes +z to +x, so the point 10 units along +x from the camera is now
  // the one in the middle.
  g->transform()->setLocalEulerAngles({0, 90, 0});  // now looking along +x
  EXPECT_NEAR(cam->worldToScreenPoint({10, 0, -10}, 200, 100).x, 100, 1e-3f);

  // One bit per layer: 9216 = 1024 + 8192, which is bit 10 plus bit 13.
  cam->cullingMask = 9216;  // layers 10 and 13
  EXPECT_TRUE(cam->drawsLayer(10));
  EXPECT_TRUE(cam->drawsLayer(13));
  EXPECT_FALSE(cam->drawsLayer(0));
  // All 32 bits set, so even layer 31, held in the sign bit, is drawn.
  cam->cullingMask = -1;
  EXPECT_TRUE(cam->drawsLayer(31));
}

// screenToWorldPoint undoes worldToScreenPoint: turned, moved, and in a part of the screen.
TEST_F(Headless, ScreenPointsGoBackToTheWorldPointsTheyCameFrom) {
  GameObject* g = world.createObject("cam");
  auto* cam = g->addComponent<Camera>();
  g->transform()->setLocalPosition({3, 2, -10});
  g->transform()->setLocalEulerAngles({20, -35, 0});
  // The whole screen first, then a part with half the width and height and an offset, so that a
  // conversion that ignored the viewport's origin or size would show.
  for (Vec4 viewport : {Vec4(0, 0, 1, 1), Vec4(0.5f, 0.25f, 0.5f, 0.5f)}) {
    cam->viewport = viewport;
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(-4, 1, 3), Vec3(2, -3, -2)}) {
      const Vec3 s = cam->worldToScreenPoint(p, 640, 360);
      // The way back needs the depth in z, since x and y alone give only a ray. The points have to
      // lie in front of the camera.
      ASSERT_GT(s.z, 0);
      const Vec3 back = cam->screenToWorldPoint(s, 640, 360);
      EXPECT_NEAR(glm::distance(back, p), 0.f, 1e-3f) << p.x << "," << p.y << "," << p.z;
    }
  }
  // Back to the whole screen, which makes (320, 180) the centre, where the direction is the
  // camera's own forward.
  cam->viewport = Vec4(0, 0, 1, 1);
  EXPECT_NEAR(glm::distance(cam->screenPointDirection({320, 180}, 640, 360), g->transform()->forward()), 0.f, 1e-5f);
}

TEST_F(Headless, DemoSceneFileLoadsAsTheDemoBuiltByCode) {
  std::ifstream in(assets::path("scenes/demo.json"));
  ASSERT_TRUE(in) << "assets/scenes/demo.json";
  nlohmann::json scene = nlohmann::json::parse(in);
  std::string error;
  world.beginBatch();
  // The result is kept and checked after endBatch, so a failed load does not leave the world in
  // the middle of a batch.
  const bool loaded = buildSceneObjects(world, world.activeScene(), scene, "scenes/demo.json", error);
  world.endBatch();
  ASSERT_TRUE(loaded) << error;
  // Gives the components a few frames to start and register, and the Animator time to enter its
  // state.
  run(0.2f);
  // Same cast as the demo built by code.
  auto& m = RenderModule::of(world);
  EXPECT_EQ(m.cameras.size(), 1u);
  EXPECT_EQ(m.lights.size(), 1u);
  EXPECT_GE(m.meshRenderers.size(), 10u);
  EXPECT_EQ(m.sprites.size(), 1u);
  EXPECT_EQ(m.emitters.size(), 1u);
  GameObject* hidden = world.find(demo::kHiddenMarker);
  ASSERT_TRUE(hidden);
  EXPECT_EQ(hidden->layer(), demo::kHiddenLayer);
  EXPECT_FALSE(world.find(demo::kCamera)->getComponent<Camera>()->drawsLayer(demo::kHiddenLayer));
  EXPECT_EQ(world.find(demo::kGround)->getComponent<MeshRenderer>()->sharedMaterial()->name, "grass");
  EXPECT_EQ(world.find("CoinSpinner")->getComponent<Animator>()->currentState(), "spin");

  // The file and the demo built by code place the same objects in the same places.
  World built;
  // This world is never ticked, while the loaded one has run for 0.2 s. Objects that an animation
  // moves therefore differ and are left out of the comparison.
  buildRenderDemo(built);
  int compared = 0;
  world.forEachObject([&](GameObject& g) {
    GameObject* twin = built.find(g.name());
    // Inside the lambda a failed ASSERT leaves only this call; the remaining objects are still
    // compared.
    ASSERT_TRUE(twin) << g.name();
    if (g.name() == "Coin" || g.name() == "CoinSpinner") return;  // animated
    EXPECT_LT(glm::length(g.transform()->position() - twin->transform()->position()), 1e-4f) << g.name();
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped. 1 means equal.
    EXPECT_GT(std::fabs(glm::dot(g.transform()->rotation(), twin->transform()->rotation())), 0.9999f) << g.name();
    EXPECT_EQ(g.layer(), twin->layer()) << g.name();
    EXPECT_EQ(g.components().size(), twin->components().size()) << g.name();
    ++compared;
  });
  // Without this the test would also pass if the loop had compared next to nothing.
  EXPECT_GE(compared, 14);
}

}  // namespace
}  // namespace heft
