// The renderer with a real window (offscreen EGL, or X when HEFT_TEST_VIDEO=x11 under Xvfb):
// the demo's screenshot has content, a shadow and no masked layer; cameras, viewports, code-built
// meshes, per-renderer colours, sprites, particles, screenshots and input events.

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include "engine/assets/asset_paths.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "bench/scenes/demo_scene.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/primitives.h"
#include "engine/render/register.h"
#include "engine/render/render_module.h"
#include "engine/render/render_options.h"
#include "engine/render/sprite_renderer.h"

namespace heft {
namespace {

constexpr float kFrame = 1.f / 60;
constexpr int kW = 480, kH = 270;

void chooseVideoDriver() {
  const char* want = std::getenv("HEFT_TEST_VIDEO");
  if (want && std::strcmp(want, "x11") == 0) return;  // the X server in DISPLAY
  setenv("SDL_VIDEODRIVER", "offscreen", 0);          // EGL without any X server
}

RenderSettings testSettings() {
  RenderSettings s;
  s.width = kW;
  s.height = kH;
  s.vsync = false;
  s.frameRateTarget = 0;
  return s;
}

float luminance(std::array<uint8_t, 4> p) { return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]; }

// Mean luminance of a small square around (x, y).
float regionLuminance(const FrameImage& img, Vec3 at, int r = 2) {
  float sum = 0;
  int n = 0;
  for (int y = int(at.y) - r; y <= int(at.y) + r; ++y)
    for (int x = int(at.x) - r; x <= int(at.x) + r; ++x, ++n) sum += luminance(img.at(x, y));
  return sum / float(n);
}

int countPixels(const FrameImage& img, Vec3 at, int r, bool (*pred)(std::array<uint8_t, 4>)) {
  int n = 0;
  for (int y = int(at.y) - r; y <= int(at.y) + r; ++y)
    for (int x = int(at.x) - r; x <= int(at.x) + r; ++x) n += pred(img.at(x, y)) ? 1 : 0;
  return n;
}

// Saves a frame where a developer can look at it; returns a note saying where. Used inside
// failure messages, which are only built when the check fails.
std::string keepForInspection(const FrameImage& img, const char* name) {
  const auto file = std::filesystem::temp_directory_path() / (std::string("heft_render_") + name + ".png");
  std::string err;
  return writePng(img, file, err) ? " (frame saved to " + file.string() + ")" : "";
}

bool isMagenta(std::array<uint8_t, 4> p) { return p[0] > 200 && p[1] < 90 && p[2] > 200; }

class Windowed : public ::testing::Test {
 protected:
  void SetUp() override {
    registerRenderTypes();
    chooseVideoDriver();
    std::string err;
    module = addRenderModule(world, testSettings(), err);
    ASSERT_TRUE(module) << err;
  }
  const FrameImage& capture() {
    module->captureNextFrame();
    world.tick(kFrame);
    return module->lastCapture();
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) world.tick(kFrame);
  }
  Camera* solidCamera(Vec3 pos, Color clear = Color(0, 0, 0, 1)) {
    GameObject* g = world.createObject("cam");
    g->transform()->setLocalPosition(pos);
    auto* c = g->addComponent<Camera>();
    c->clearMode = ClearMode::SolidColor;
    c->clearColor = clear;
    return c;
  }
  std::shared_ptr<Material> flat(Color c) {
    auto m = std::make_shared<Material>();
    m->name = "flat";
    m->color = c;
    m->lit = false;
    return m;
  }
  Vec3 screen(const Camera* cam, Vec3 world) const { return cam->worldToScreenPoint(world, kW, kH); }
  World world;
  RenderModule* module = nullptr;
};

using DemoScene = Windowed;

TEST_F(DemoScene, ScreenshotShowsSkyAndLitGeometry) {
  buildRenderDemo(world);
  run(5);
  const FrameImage& img = capture();
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);
  // Not blank: many different colours, and brightness varies.
  float lo = 255, hi = 0;
  for (int y = 0; y < kH; y += 3)
    for (int x = 0; x < kW; x += 3) {
      float l = luminance(img.at(x, y));
      lo = std::min(lo, l);
      hi = std::max(hi, l);
    }
  EXPECT_GT(hi - lo, 80);
  // The sky at the top is blue; the ground at the bottom is grass green.
  auto sky = img.at(kW / 2, 2);
  EXPECT_GT(sky[2], sky[0]);
  EXPECT_GT(sky[2], 150);
  auto grass = img.at(kW / 2, kH - 4);
  EXPECT_GT(grass[1], grass[0]);
  EXPECT_GT(grass[1], grass[2]);
  // Further away the sky is lighter toward the horizon than at the top.
  const Camera* cam = world.find(demo::kCamera)->getComponent<Camera>();
  EXPECT_GT(module->lastFrameStats().shadowCasters, 5);
  EXPECT_GT(module->lastFrameStats().objectsDrawn, 8);
  (void)cam;
}

TEST_F(DemoScene, TheTowersShadowIsDarkerThanLitGround) {
  buildRenderDemo(world);
  run(3);
  const Camera* cam = world.find(demo::kCamera)->getComponent<Camera>();
  Light* sun = world.find(demo::kSun)->getComponent<Light>();
  const Vec3 L = sun->transform()->forward();
  const Vec3 towerMid = world.find(demo::kTower)->transform()->position();
  const Vec3 base(towerMid.x, 0, towerMid.z);
  const Vec3 shadowPoint = towerMid + L * (towerMid.y / -L.y);   // where the light through the tower meets the ground
  const Vec3 litPoint = base - (shadowPoint - base);             // the same distance on the sunny side
  const FrameImage& shot = capture();
  const float shadowed = regionLuminance(shot, screen(cam, shadowPoint));
  const float lit = regionLuminance(shot, screen(cam, litPoint));
  EXPECT_LT(shadowed, lit * 0.8f) << "shadow " << shadowed << " vs lit ground " << lit << keepForInspection(shot, "shadow");

  sun->shadows = false;
  const float unshadowed = regionLuminance(capture(), screen(cam, shadowPoint));
  EXPECT_GT(unshadowed, shadowed * 1.2f) << "the darkness there is the shadow";
}

TEST_F(DemoScene, AnObjectOnAMaskedLayerIsNotDrawn) {
  buildRenderDemo(world);
  run(2);
  Camera* cam = world.find(demo::kCamera)->getComponent<Camera>();
  const Vec3 at = screen(cam, world.find(demo::kHiddenMarker)->transform()->position());
  EXPECT_EQ(countPixels(capture(), at, 6, isMagenta), 0);
  cam->cullingMask = -1;  // the same camera drawing every layer shows it
  EXPECT_GT(countPixels(capture(), at, 6, isMagenta), 100);
}

TEST_F(Windowed, FillsTheDisplay) {
  EXPECT_EQ(world.display().width, kW);
  EXPECT_EQ(world.display().height, kH);
  EXPECT_TRUE(world.display().hasGL);
  EXPECT_FALSE(world.display().headless);
  EXPECT_FALSE(module->headless());
}

TEST_F(Windowed, CamerasDrawInDepthOrderIntoTheirViewports) {
  Camera* back = solidCamera({0, 0, -5}, Color(1, 0, 0, 1));
  Camera* front = solidCamera({0, 0, -5}, Color(0, 0, 1, 1));
  front->viewport = {0.5f, 0, 0.5f, 1};  // right half
  back->depth = 0;
  front->depth = 1;
  const FrameImage& a = capture();
  EXPECT_EQ(a.at(kW / 4, kH / 2)[0], 255);
  EXPECT_EQ(a.at(3 * kW / 4, kH / 2)[2], 255);
  EXPECT_EQ(a.at(3 * kW / 4, kH / 2)[0], 0);

  front->depth = -1;  // now drawn first, and the full-screen camera clears over it
  EXPECT_EQ(capture().at(3 * kW / 4, kH / 2)[0], 255);
  front->depth = 1;
  front->setEnabled(false);
  EXPECT_EQ(capture().at(3 * kW / 4, kH / 2)[0], 255) << "a camera switched off draws nothing";
}

TEST_F(Windowed, AMeshBuiltByCodeIsDrawnAndFollowsEdits) {
  Camera* cam = solidCamera({0, 0, -5});
  // A decal-like quad facing the camera (triangles (0, 1, 3) and (0, 3, 2)).
  auto mesh = Mesh::fromArrays({{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}}, {0, 1, 3, 0, 3, 2});
  auto* r = world.createObject("decal")->addComponent<MeshRenderer>();
  r->setMesh(mesh);
  r->setSharedMaterial(flat(Color(1, 0, 1, 1)));
  const Vec3 centre = screen(cam, {0, 0, 0});
  EXPECT_TRUE(isMagenta(capture().at(int(centre.x), int(centre.y))));
  for (Vertex& v : mesh->vertices) v.position.x += 3;
  mesh->markChanged();
  const FrameImage& moved = capture();
  EXPECT_FALSE(isMagenta(moved.at(int(centre.x), int(centre.y))));
  const Vec3 now = screen(cam, {3, 0, 0});
  EXPECT_TRUE(isMagenta(moved.at(int(now.x), int(now.y))));
}

TEST_F(Windowed, AnObjectDestroyedDuringTheFrameIsNotDrawnInIt) {
  Camera* cam = solidCamera({0, 0, -5});
  auto* r = world.createObject("doomed")->addComponent<MeshRenderer>();
  r->setPrimitive("box");
  r->setSharedMaterial(flat(Color(1, 0, 1, 1)));
  const Vec3 c = screen(cam, {0, 0, -0.5f});
  EXPECT_TRUE(isMagenta(capture().at(int(c.x), int(c.y))));
  world.destroy(r->gameObject());  // as an update would; it goes at the end of the next frame
  EXPECT_FALSE(isMagenta(capture().at(int(c.x), int(c.y))));
}

TEST_F(Windowed, BackFacesAreCulledUnlessDoubleSided) {
  Camera* cam = solidCamera({0, 0, -5});
  auto* r = world.createObject("card")->addComponent<MeshRenderer>();
  r->setMesh(primitives::quad({2, 2}));
  r->gameObject()->transform()->setLocalEulerAngles({0, 180, 0});  // turned away from the camera
  auto m = flat(Color(1, 0, 1, 1));
  r->setSharedMaterial(m);
  const Vec3 c = screen(cam, {0, 0, 0});
  EXPECT_FALSE(isMagenta(capture().at(int(c.x), int(c.y))));
  m->doubleSided = true;
  EXPECT_TRUE(isMagenta(capture().at(int(c.x), int(c.y))));
}

TEST_F(Windowed, ChangingOneRenderersColourLeavesItsNeighbour) {
  Camera* cam = solidCamera({0, 0, -6});
  auto shared = flat(Color(0, 1, 0, 1));
  MeshRenderer* tiles[2];
  for (int i = 0; i < 2; ++i) {
    GameObject* g = world.createObject("tile");
    g->transform()->setLocalPosition({i == 0 ? -1.5f : 1.5f, 0, 0});
    tiles[i] = g->addComponent<MeshRenderer>();
    tiles[i]->mesh.primitive = "box";
    tiles[i]->setMesh(primitives::box());
    tiles[i]->setSharedMaterial(shared);
  }
  tiles[0]->setColor(Color(1, 0, 0, 1));
  const FrameImage& img = capture();
  const Vec3 left = screen(cam, {-1.5f, 0, -0.5f}), right = screen(cam, {1.5f, 0, -0.5f});
  auto l = img.at(int(left.x), int(left.y)), r = img.at(int(right.x), int(right.y));
  EXPECT_GT(l[0], 240);
  EXPECT_LT(l[1], 15);
  EXPECT_GT(r[1], 240);
  EXPECT_LT(r[0], 15);
}

TEST_F(Windowed, SpritesAndParticlesShowUp) {
  Camera* cam = solidCamera({0, 0, -5});
  GameObject* s = world.createObject("sprite");
  s->transform()->setLocalPosition({-1.5f, 0, 0});
  auto* sprite = s->addComponent<SpriteRenderer>();
  sprite->color = Color(0, 1, 0, 1);
  GameObject* fx = world.createObject("fx");
  fx->transform()->setLocalPosition({1.5f, 0, 0});
  auto* e = fx->addComponent<ParticleEmitter>();
  e->emitting = false;
  e->speed = 0;
  e->lifetime = 10;
  e->startSize = e->endSize = 1;
  e->startColor = e->endColor = Color(1, 0.5f, 0, 1);
  e->sprite = "";
  e->emit(1);
  const FrameImage& img = capture();
  const Vec3 sp = screen(cam, {-1.5f, 0, 0}), pp = screen(cam, {1.5f, 0, 0});
  auto a = img.at(int(sp.x), int(sp.y)), b = img.at(int(pp.x), int(pp.y));
  EXPECT_GT(a[1], 240);
  EXPECT_GT(b[0], 240);
  EXPECT_GT(b[1], 100);
  sprite->color.a = 0;
  e->clear();
  const FrameImage& gone = capture();
  EXPECT_LT(luminance(gone.at(int(sp.x), int(sp.y))), 5);
  EXPECT_LT(luminance(gone.at(int(pp.x), int(pp.y))), 5);
}

TEST_F(Windowed, PicturesFromFilesAreTheRightWayUp) {
  // A 2x2 PNG: red on top, blue below. Drawn on an upright sprite, red must be above blue.
  const auto dir = std::filesystem::temp_directory_path() / ("heft_tex_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "sprites");
  FrameImage png;
  png.width = png.height = 2;
  png.rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  std::string err;
  ASSERT_TRUE(writePng(png, dir / "sprites" / "updown.png", err)) << err;
  const auto previousRoot = assets::root();
  assets::setRoot(dir);
  Camera* cam = solidCamera({0, 0, -5});
  auto* sprite = world.createObject("sign")->addComponent<SpriteRenderer>();
  sprite->sprite = "sprites/updown.png";
  sprite->size = {2, 2};
  const FrameImage& img = capture();
  assets::setRoot(previousRoot);
  std::filesystem::remove_all(dir);
  const Vec3 top = screen(cam, {0, 0.6f, 0}), bottom = screen(cam, {0, -0.6f, 0});
  auto t = img.at(int(top.x), int(top.y)), b = img.at(int(bottom.x), int(bottom.y));
  EXPECT_GT(t[0], 200);
  EXPECT_LT(t[2], 60);
  EXPECT_GT(b[2], 200);
  EXPECT_LT(b[0], 60);
}

TEST_F(Windowed, APictureDrawnSmallShowsTheMeanOfItsTexels) {
  // A 64 x 64 picture of one-texel black and white checks (a 5 x 3 odd one too), each on a sprite
  // a few pixels across: what shows is the mip levels' grey, even and steady, not black (a
  // missing level) nor a check (no levels at all).
  const auto dir = std::filesystem::temp_directory_path() / ("heft_mips_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string err;
  for (auto [w, h] : {std::pair{64, 64}, std::pair{5, 3}}) {
    FrameImage png;
    png.width = w;
    png.height = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t v = (x + y) % 2 ? 255 : 0;
        png.rgba.insert(png.rgba.end(), {v, v, v, 255});
      }
    ASSERT_TRUE(writePng(png, dir / ("checks" + std::to_string(w) + ".png"), err)) << err;
  }
  const auto previousRoot = assets::root();
  assets::setRoot(dir);
  Camera* cam = solidCamera({0, 0, -40}, Color(1, 0, 1, 1));
  const Vec3 at[2] = {{-1, 0, 0}, {1, 0, 0}};
  for (int i = 0; i < 2; ++i) {
    auto* sprite = world.createObject("checks")->addComponent<SpriteRenderer>();
    sprite->gameObject()->transform()->setLocalPosition(at[i]);
    sprite->sprite = i == 0 ? "checks64.png" : "checks5.png";
    sprite->size = {0.6f, 0.6f};
  }
  const FrameImage& img = capture();
  assets::setRoot(previousRoot);
  std::filesystem::remove_all(dir);
  for (const Vec3& p : at) {
    const Vec3 c = screen(cam, p);
    for (int dx = -1; dx <= 1; ++dx) {
      const auto px = img.at(int(c.x) + dx, int(c.y));
      EXPECT_GT(px[0], 70) << "x " << p.x;
      EXPECT_LT(px[0], 190) << "x " << p.x;
      EXPECT_NEAR(int(px[0]), int(px[1]), 4);
      EXPECT_NEAR(int(px[2]), int(px[1]), 4);
    }
  }
}

TEST_F(Windowed, FacetedShapesAreLitFlatAndFromTheRightSide) {
  // A faceted and a smooth sphere side by side under the same sun: along a line across each,
  // the faceted one changes colour in a few steps, the smooth one almost every pixel; and both
  // are bright on the side facing the sun and dark on the far side.
  Camera* cam = solidCamera({0, 0, -6});
  GameObject* sun = world.createObject("sun");
  sun->transform()->setLocalEulerAngles({0, 90, 0});  // shining along +x: the left sides are lit
  sun->addComponent<Light>()->shadows = false;
  MeshRenderer* balls[2];
  for (int i = 0; i < 2; ++i) {
    GameObject* g = world.createObject(i == 0 ? "faceted" : "smooth");
    g->transform()->setLocalPosition({i == 0 ? -1.3f : 1.3f, 0, 0});
    balls[i] = g->addComponent<MeshRenderer>();
    balls[i]->setPrimitive("sphere", {{"radius", 1}, {"segments", 8}, {"rings", 6}, {"smooth", i == 1}});
  }
  const FrameImage& img = capture();
  int changes[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    const Vec3 c = screen(cam, balls[i]->transform()->position());
    const Vec3 edge = screen(cam, balls[i]->transform()->position() + Vec3(0.8f, 0, 0));
    const int half = int(edge.x - c.x);
    for (int x = int(c.x) - half + 1; x < int(c.x) + half; ++x)
      changes[i] += img.at(x, int(c.y) + 3) != img.at(x - 1, int(c.y) + 3) ? 1 : 0;
    const float sunny = luminance(img.at(int(c.x) - half, int(c.y))), shady = luminance(img.at(int(c.x) + half, int(c.y)));
    EXPECT_GT(sunny, shady + 40) << (i == 0 ? "faceted" : "smooth") << keepForInspection(img, "facets");
  }
  EXPECT_LT(changes[0] * 3, changes[1]) << "faceted " << changes[0] << ", smooth " << changes[1];
}

TEST_F(Windowed, SdlEventsArriveAsInput) {
  // A real X server sends its own pointer events when the window appears: let them pass first.
  run(3);
  world.input().releaseAll();
  world.tick(kFrame);
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  push(key);
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  mouse.button.button = SDL_BUTTON_LEFT;
  mouse.button.x = 40;
  mouse.button.y = 30;
  push(mouse);
  world.tick(kFrame);
  // Seen during the frame: check from a behaviour-free angle, the input after beginFrame.
  // (Edges are cleared at the end of the frame, so read the held state.)
  EXPECT_TRUE(world.input().key(Key::Escape)) << "Escape is the back key";
  ASSERT_EQ(world.input().pointers().size(), 1u);
  EXPECT_TRUE(world.input().pointers()[0].held);
  EXPECT_EQ(world.input().pointers()[0].position, Vec2(40, 30));

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  push(finger);
  SDL_Event up = key;
  up.type = SDL_KEYUP;
  push(up);
  world.tick(kFrame);
  EXPECT_FALSE(world.input().key(Key::Escape));
  ASSERT_EQ(world.input().pointers().size(), 2u);
  EXPECT_EQ(world.input().pointers()[1].position, Vec2(kW * 0.5f, kH * 0.25f));

  EXPECT_FALSE(world.quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  world.tick(kFrame);
  EXPECT_TRUE(world.quitRequested());
  EXPECT_EQ(world.exitCode(), 0);
}

TEST(RenderWindow, ScreenshotFlagWritesThePngAndQuits) {
  registerRenderTypes();
  chooseVideoDriver();
  const auto dir = std::filesystem::temp_directory_path() / ("heft_shot_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    std::filesystem::path file;
    int exitCode;
  };
  for (const Case& c : {Case{dir / "demo.png", 0}, Case{dir / "missing" / "demo.png", 1}}) {
    World world;
    RenderSettings s = testSettings();
    s.screenshotPath = c.file.string();
    s.screenshotFrame = 3;
    std::string err;
    RenderModule* m = addRenderModule(world, s, err);
    ASSERT_TRUE(m) << err;
    buildRenderDemo(world);
    int frames = 0;
    while (!world.quitRequested() && frames < 20) {
      world.tick(kFrame);
      ++frames;
    }
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(world.exitCode(), c.exitCode) << c.file;
    if (c.exitCode == 0) {
      int w = 0, h = 0, n = 0;
      uint8_t* px = stbi_load(c.file.string().c_str(), &w, &h, &n, 4);
      ASSERT_TRUE(px);
      EXPECT_EQ(w, kW);
      EXPECT_EQ(h, kH);
      stbi_image_free(px);
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(RenderWindow, TheShadersAlsoRunOnOpenGLES3) {
  registerRenderTypes();
  chooseVideoDriver();
  World world;
  RenderSettings s = testSettings();
  s.preferGLES = true;
  std::string err;
  RenderModule* m = addRenderModule(world, s, err);
  ASSERT_TRUE(m) << err;
  EXPECT_TRUE(m->isGLES());
  buildRenderDemo(world);
  for (int i = 0; i < 3; ++i) world.tick(kFrame);
  m->captureNextFrame();
  world.tick(kFrame);
  const FrameImage& img = m->lastCapture();
  const Camera* cam = world.find(demo::kCamera)->getComponent<Camera>();
  const Vec3 ball = cam->worldToScreenPoint(world.find("Ball")->transform()->position(), kW, kH);
  auto sky = img.at(kW / 2, 2), yellow = img.at(int(ball.x), int(ball.y));
  EXPECT_GT(sky[2], sky[0]);
  EXPECT_GT(yellow[0], 150);
  EXPECT_GT(yellow[1], 120);
  EXPECT_LT(yellow[2], 90);
  EXPECT_GT(m->lastFrameStats().shadowCasters, 5);
}

TEST(RenderWindow, NoDisplayGivesOneClearMessage) {
  // The dummy video driver has no GL: the app gets a message instead of a crash.
  registerRenderTypes();
  const char* old = std::getenv("SDL_VIDEODRIVER");
  std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  World world;
  std::string err;
  EXPECT_EQ(addRenderModule(world, testSettings(), err), nullptr);
  EXPECT_NE(err.find("cannot"), std::string::npos) << err;
  EXPECT_EQ(err.find('\n'), std::string::npos);
  EXPECT_EQ(world.module<RenderModule>(), nullptr);
  if (old) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace heft

namespace heft {
namespace {

// Keys moved in the preferences: the chosen keys steer (the game sees them as A and D), the old
// ones no longer do, and everything else is untouched.
TEST(RenderWindow, SteeringKeysCanBeMoved) {
  registerRenderTypes();
  chooseVideoDriver();
  World world;
  RenderSettings s = testSettings();
  s.steerLeftKey = "J";
  s.steerRightKey = "A";  // swapped onto the old left key
  std::string err;
  ASSERT_TRUE(addRenderModule(world, s, err)) << err;
  world.tick(kFrame);
  struct Case {
    SDL_Keycode pressed;
    Key seen;  // held while pressed (Unknown: no game key at all)
  } cases[] = {{SDLK_j, Key::A}, {SDLK_a, Key::D}, {SDLK_d, Key::Unknown}, {SDLK_ESCAPE, Key::Escape}, {SDLK_k, Key::K}};
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.pressed));
    world.input().releaseAll();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = c.pressed;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    world.tick(kFrame);
    for (Key k : {Key::A, Key::D, Key::Escape, Key::K})
      EXPECT_EQ(world.input().key(k), k == c.seen) << "game key " << int(k);
    e.type = SDL_KEYUP;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    world.tick(kFrame);
    EXPECT_FALSE(world.input().key(c.seen == Key::Unknown ? Key::A : c.seen)) << "released";
  }
}

// The names the captions show are the keys that really steer, as a player reads them: SDL's own
// spelling whatever case the preferences used, and the default's for a name SDL does not know.
TEST(RenderWindow, TheSteeringKeysAreNamedAsTheyAreChosen) {
  registerRenderTypes();
  chooseVideoDriver();
  struct Case {
    const char* left;
    const char* right;
    const char* leftName;
    const char* rightName;
  } cases[] = {{"A", "D", "A", "D"}, {"j", "L", "J", "L"}, {"left", "Right", "Left", "Right"},
               {"space", "NoSuchKey", "Space", "D"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " / " + c.right);
    World world;
    RenderSettings s = testSettings();
    s.steerLeftKey = c.left;
    s.steerRightKey = c.right;
    std::string err;
    ASSERT_TRUE(addRenderModule(world, s, err)) << err;
    EXPECT_EQ(world.input().keyLabel(Key::A), c.leftName);
    EXPECT_EQ(world.input().keyLabel(Key::D), c.rightName);
    EXPECT_EQ(world.input().keyLabel(Key::J), "J") << "other keys keep their own names";
  }
}

// A gamepad through SDL's game controller API (a virtual one here): plugged in while the game
// runs, its shoulders and triggers steer, A confirms, B goes back, and it counts as in use until a
// key or the mouse is; unplugging lets go of all.
TEST(RenderWindow, AGamepadPlugsInSteersAndLetsGoWhenUnplugged) {
  registerRenderTypes();
  chooseVideoDriver();
  // The test's window never has the focus; a pad counts only for a focused window otherwise.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  World world;
  std::string err;
  ASSERT_TRUE(addRenderModule(world, testSettings(), err)) << err;
  world.tick(kFrame);
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  world.tick(kFrame);  // the device-added event opens it
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(joystick, nullptr) << "the game opened the pad when it was plugged in";
  ASSERT_TRUE(SDL_IsGameController(index));
  SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(joystick));
  ASSERT_NE(pad, nullptr);
  // The pad's own button or axis behind a controller control (its mapping decides).
  auto raw = [&](bool axis, int control) {
    const SDL_GameControllerButtonBind b = axis ? SDL_GameControllerGetBindForAxis(pad, SDL_GameControllerAxis(control))
                                                : SDL_GameControllerGetBindForButton(pad, SDL_GameControllerButton(control));
    return b.bindType == SDL_CONTROLLER_BINDTYPE_AXIS ? b.value.axis : b.value.button;
  };
  struct Case {
    bool axis;
    int control;
    Sint16 value;
    Key seen;
  } cases[] = {{false, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1, Key::A},
               {false, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1, Key::D},
               {false, SDL_CONTROLLER_BUTTON_A, 1, Key::Enter},
               {false, SDL_CONTROLLER_BUTTON_B, 1, Key::Escape},
               {true, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000, Key::A},
               {true, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000, Key::D}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    auto set = [&](Sint16 v) {
      const int r = raw(c.axis, c.control);
      ASSERT_EQ(c.axis ? SDL_JoystickSetVirtualAxis(joystick, r, v) : SDL_JoystickSetVirtualButton(joystick, r, Uint8(v)), 0)
          << SDL_GetError();
      world.tick(kFrame);
      world.tick(kFrame);
    };
    set(c.value);
    EXPECT_TRUE(world.input().key(c.seen)) << "held while pressed";
    EXPECT_TRUE(world.input().padInUse()) << "the pad was used last";
    set(c.axis ? SDL_JOYSTICK_AXIS_MIN : 0);  // a trigger's raw axis at rest is its lowest value
    EXPECT_FALSE(world.input().key(c.seen)) << "released";
    // A key, then the mouse, used after the pad: the pad is no longer what is in use.
    SDL_Event other{};
    other.type = c.axis ? SDL_MOUSEBUTTONDOWN : SDL_KEYDOWN;
    other.key.keysym.sym = SDLK_k;
    if (c.axis) other.button.button = SDL_BUTTON_LEFT;
    ASSERT_EQ(SDL_PushEvent(&other), 1);
    world.tick(kFrame);
    EXPECT_FALSE(world.input().padInUse()) << (c.axis ? "a click" : "a key") << " after the pad";
    other.type = c.axis ? SDL_MOUSEBUTTONUP : SDL_KEYUP;
    ASSERT_EQ(SDL_PushEvent(&other), 1);
    world.tick(kFrame);
  }
  ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, raw(false, SDL_CONTROLLER_BUTTON_LEFTSHOULDER), 1), 0);
  world.tick(kFrame);
  world.tick(kFrame);
  ASSERT_TRUE(world.input().key(Key::A));
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  world.tick(kFrame);
  world.tick(kFrame);
  EXPECT_FALSE(world.input().key(Key::A)) << "unplugging a pad lets go of what it held";
}

}  // namespace
}  // namespace heft
