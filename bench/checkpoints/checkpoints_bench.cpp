// Frame cost of play with the checkpoint components: the progress bar placing the weapon marker,
// the revival's history recording and three revive points checking their look every 0.2 s, against
// the same world without them. A weapon moves every frame; frames are 1/60 s.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/world.h"
#include "engine/io/storage.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register.h"
#include "engine/render/register.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"
#include "game/checkpoints/death_revival.h"
#include "game/checkpoints/revive_point.h"
#include "game/register_game.h"
#include "game/save/new_save_manager.h"
#include "game/sword/sword_manager.h"

namespace {

using namespace heft;
using namespace heft::game;

// Times one world tick per iteration, with argument 0 for the plain world and 1 for the same world
// with the checkpoint components, so the gap between the two results is what they cost. Both
// worlds hold the same manager object, weapon, revive0_ objects and FlagString0. Types and scratch
// directories are set up once per process, before the first world is made. The timed loop starts
// only after the scene is wired and has run for a while.
void registerOnce() {
  static bool done = false;
  if (done) return;
  registerPhysicsTypes();
  registerRenderTypes();
  registerUiTypes();
  registerGameTypes();
  // The process id gives each running bench its own directory, so two at once don't share save
  // files.
  auto dir = std::filesystem::temp_directory_path() / ("heft-checkpoints-bench-" + std::to_string(::getpid()));
  storage::setDataDir(dir / "data");
  storage::setConfigDir(dir / "config");
  done = true;
}

void playFrames(benchmark::State& state) {
  registerOnce();
  const bool withCheckpoints = state.range(0) != 0;
  World w;
  PhysicsWorld::of(w);
  TweenModule::of(w);
  GameObject* gm = w.createObject("GameManager");
  auto* nsm = gm->addComponent<newSaveManager>();
  auto* sm = gm->addComponent<swordManager>();
  sm->setEnabled(false);
  GameObject* weapon = w.createObject("weapon");
  sm->playingsword = Ref<GameObject>(weapon);
  sm->playing = true;
  // Places them at x = 0, -20 and -40. The names matter, since the points below look up their
  // parents by them.
  for (int p = 0; p < 3; ++p) w.createObject("revive0_" + std::to_string(p))->transform()->setPosition({-20.f * p, 0, 0});
  w.createObject("FlagString0")->transform()->setPosition({-65, 0, 0});
  if (withCheckpoints) {
    gm->addComponent<revive>();
    GameObject* bar = w.createObject("progress");
    bar->addComponent<RectTransform>();
    auto* sign = bar->addComponent<revivepointSign>();
    sign->nsm = Ref<newSaveManager>(nsm);
    sign->sm = Ref<swordManager>(sm);
    for (Ref<RectTransform>* m : {&sign->ui2, &sign->ui3, &sign->uiS}) {
      GameObject* g = w.createObject("marker", bar);
      *m = Ref<RectTransform>(g->addComponent<RectTransform>());
    }
    for (int p = 0; p < 3; ++p) {
      GameObject* point = w.createObject("point", w.find("revive0_" + std::to_string(p)));
      point->addComponent<revivePoint>()->reviveIndex = p;
    }
  }
  // 120 ticks are 2 s of play, room for ten of the 0.2 s checks.
  for (int i = 0; i < 120; ++i) w.tick(1.f / 60.f);  // past every first run
  float x = 0;
  for (auto _ : state) {
    // 0.05 a frame is 3 units a second, so the weapon draws level with FlagString0 at -65 after
    // about 1,300 frames and keeps going.
    x -= 0.05f;
    weapon->transform()->setPosition({x, 0, 0});
    w.tick(1.f / 60.f);
  }
  state.SetLabel(withCheckpoints ? "with checkpoints" : "without");
}
BENCHMARK(playFrames)->Arg(0)->Arg(1);

}  // namespace
