/*
 * Measures how long whole frames take, CPU and GPU together, for two scenes. runRenderBenchmark
 * adjusts the settings, gives each scene a fresh World with a render module, builds the scene,
 * passes it to timeFrames and prints the result. buildRenderBenchScene lays out a repeatable grid
 * of objects, some turned each frame by BenchSpinner. The render module must be added before
 * timeFrames runs, since that waits on the GPU through it.
 */
#include "bench/scenes/render_bench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "bench/scenes/demo_scene.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register.h"
#include "engine/render/render_module.h"
#include "engine/render/render_options.h"

namespace heft {

namespace {

// Turns its object a little every frame, so transforms change as in a game.
class BenchSpinner : public Behaviour {
 public:
  float degreesPerSecond = 45;
  // Scaled by deltaTime: at the 1/60 s step of timeFrames, 45 degrees a second is 0.75 degrees a
  // frame.
  void update() override { transform()->rotate({0, degreesPerSecond * time().deltaTime, 0}); }
};

}  // namespace

void buildRenderBenchScene(World& w, int objects) {
  registerRenderTypes();
  GameObject* env = w.createObject("Environment");
  env->addComponent<Environment>();
  GameObject* sun = w.createObject("Sun");
  sun->transform()->setLocalEulerAngles({50, 35, 0});
  sun->addComponent<Light>();
  GameObject* cam = w.createObject("Camera");
  auto* camera = cam->addComponent<Camera>();
  camera->farClip = 300;

  // The smallest square grid that holds all objects, at least 1 wide so that zero objects still
  // give a valid ground and camera. For 2000: side 45, half 49.5, camera at y 44.6 and z -61.9.
  // The far corner is then about 128 away, inside the far clip of 300.
  const int side = std::max(1, int(std::ceil(std::sqrt(double(objects)))));
  const float spacing = 2.2f;
  const float half = float(side) * spacing * 0.5f;
  cam->transform()->setLocalPosition({0, half * 0.9f, -half * 1.25f});
  cam->transform()->setLocalEulerAngles({32, 0, 0});

  GameObject* ground = w.createObject("Ground");
  ground->transform()->setLocalPosition({0, -0.25f, 0});
  auto* gr = ground->addComponent<MeshRenderer>();
  gr->setPrimitive("box", Json{{"size", {half * 2 + 4, 0.5, half * 2 + 4}}});
  gr->setMaterial("grass");

  const char* materials[] = {"wood", "stone", "dirt", "coin", "steel", "danger_yellow"};
  const char* shapes[] = {"box", "sphere", "cylinder", "cone"};
  // Entry k holds the parameters for shapes[k]; both are indexed by i % 4, so keep their order the
  // same.
  const Json params[] = {Json{{"size", {1, 1, 1}}, {"bevel", 0.08}}, Json{{"radius", 0.55}, {"segments", 12}, {"rings", 8}},
                         Json{{"radius", 0.45}, {"height", 1.2}, {"segments", 12}},
                         Json{{"radius", 0.55}, {"height", 1.2}, {"segments", 12}}};
  // A fixed seed gives the same scene on every run, which keeps timings comparable. The product
  // wraps modulo 2^32, and the top 24 bits divided by 2^24 fit a float exactly, so rnd stays in
  // [0, 1). An extra call in the loop would change all later objects.
  uint32_t seed = 12345;
  auto rnd = [&] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1u << 24);
  };
  for (int i = 0; i < objects; ++i) {
    GameObject* g = w.createObject("Object");
    const float x = float(i % side) * spacing - half, z = float(i / side) * spacing - half;
    const float s = 0.7f + rnd() * 0.6f;
    // The height scales with the object: cylinders and cones are 1.2 tall, so 0.6 * s rests them
    // on the ground at any scale.
    g->transform()->setLocalPosition({x, 0.6f * s, z});
    g->transform()->setLocalEulerAngles({0, rnd() * 360, 0});
    g->transform()->setLocalScale(Vec3(s));
    auto* r = g->addComponent<MeshRenderer>();
    r->setPrimitive(shapes[i % 4], params[i % 4]);
    // The material advances once per four shapes, so 24 objects in a row cover all 4 * 6
    // combinations. Object 5 is a stone sphere.
    r->setMaterial(materials[(i / 4) % 6]);
    if (i % 5 == 0) g->addComponent<BenchSpinner>();
  }
}

FrameTimes timeFrames(World& world, int frames) {
  RenderModule& m = RenderModule::of(world);
  const float dt = 1.f / 60;
  for (int i = 0; i < 10; ++i) world.tick(dt);  // warm-up: uploads, shader compiles, shadow map
  // Drains the warm-up's GPU work so that it is not charged to the first timed frame.
  m.waitForGpu();
  std::vector<double> ms;
  ms.reserve(size_t(frames));
  for (int i = 0; i < frames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    world.tick(dt);
    m.waitForGpu();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  FrameTimes out;
  out.frames = frames;
  // Zero frames return zeros here, before the division and indexing below. `frames` must not be
  // negative, as reserve would get a huge size.
  if (ms.empty()) return out;
  double sum = 0;
  for (double v : ms) sum += v;
  out.mean = sum / double(ms.size());
  std::sort(ms.begin(), ms.end());
  out.median = ms[ms.size() / 2];
  // With 300 samples this is index 297, the third slowest frame; the median is index 150.
  out.p99 = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
  return out;
}

int runRenderBenchmark(const RenderSettings& settingsIn, int objects, int frames) {
  RenderSettings s = settingsIn;
  // Vsync would hold frames to the display's rate and hide their real cost.
  s.vsync = false;
  s.frameRateTarget = 0;
  s.screenshotPath.clear();
  s.headless = false;
  struct Run {
    const char* name;
    int objects;
  };
  // -1 selects the demo scene. A negative `objects` argument would therefore run the demo scene a
  // second time.
  for (const Run& run : {Run{"demo scene", -1}, Run{"lit shadowed objects", objects}}) {
    World world;
    std::string err;
    if (!addRenderModule(world, s, err)) {
      std::fprintf(stderr, "heft: %s\n", err.c_str());
      return 3;
    }
    if (run.objects < 0) buildRenderDemo(world);
    else buildRenderBenchScene(world, run.objects);
    const FrameTimes t = timeFrames(world, frames);
    // Draw calls and triangles come from the last frame alone, while the times cover all timed
    // frames. The reference belongs to this run's world, so it is used before the world goes at
    // the end of the loop body.
    const FrameStats& st = RenderModule::of(world).lastFrameStats();
    std::printf("bench-render %s%s%s at %dx%d: %d frames, median %.2f ms, p99 %.2f ms, mean %.2f ms (%d draw calls, %d triangles)\n",
                run.name, run.objects >= 0 ? ", " : "", run.objects >= 0 ? std::to_string(run.objects).c_str() : "",
                world.display().width, world.display().height, t.frames, t.median, t.p99, t.mean, st.drawCalls, st.triangles);
  }
  return 0;
}

}  // namespace heft
