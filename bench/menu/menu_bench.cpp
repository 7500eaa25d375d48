// Cost of the menu's own per-frame work: a frame of the open level list (12 level buttons polling
// the record, the list settling, the page dots gliding) without drawing, and one second's tick of
// the gift countdown.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/world.h"
#include "engine/io/storage.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "game/menu/gift_text.h"
#include "game/menu/level_button.h"
#include "game/menu/level_slider.h"
#include "game/menu/slider_point.h"
#include "game/register_game.h"
#include "game/save/new_save_manager.h"

using namespace heft;
using namespace heft::game;

namespace {

// Builds small UI worlds in code and times two pieces of menu work: a whole tick with the level
// list open, and the three calls behind one second of the gift countdown. Both benches begin by
// registering the types, once per process, and pointing storage at a newly emptied directory, so
// no record from an earlier run is read. Each world lives in an inner block, so it is gone before
// its directory is removed.
std::filesystem::path freshDirs() {
  static bool registered = false;
  if (!registered) {
    registerUiTypes();
    registerGameTypes();
    registered = true;
  }
  auto dir = std::filesystem::temp_directory_path() / ("heft-menu-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  storage::setDataDir(dir / "data");
  storage::setConfigDir(dir / "config");
  return dir;
}

// Adds the RectTransform before the caller adds other UI components, and returns the object so
// that it can serve as the parent of the next one.
GameObject* uiObject(World& w, GameObject* parent, Vec2 size) {
  GameObject* g = w.createObject("ui", parent);
  g->addComponent<RectTransform>()->sizeDelta = size;
  return g;
}

void BM_LevelListFrame(benchmark::State& state) {
  auto dir = freshDirs();
  {
    World world;
    UiModule::of(world);
    GameObject* canvas = world.createObject("canvas");
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>();
    auto* nsm = world.createObject("GameManager")->addComponent<newSaveManager>();
    GameObject* list = uiObject(world, canvas, {1300, 360});
    auto* bar = uiObject(world, list, {1300, 10})->addComponent<Scrollbar>();
    auto* slider = list->addComponent<levelSlider>();
    // The same 3 is given to dots->account below; change them together.
    slider->acount = 3;
    slider->m_Scrollbar = Ref<Scrollbar>(bar);
    for (int n = 0; n < 12; ++n) {
      GameObject* g = uiObject(world, list, {250, 250});
      g->addComponent<Image>();
      g->addComponent<Button>();
      auto* b = g->addComponent<levelbutton>();
      b->nsm = Ref<newSaveManager>(nsm);
      b->lvindex = n;
      // Each button gets its own object here, made as its child.
      b->lockpic = Ref<GameObject>(uiObject(world, g, {250, 250}));
    }
    GameObject* row = uiObject(world, canvas, {150, 38});
    GameObject* dot = uiObject(world, row, {30, 30});
    dot->addComponent<Image>();
    dot->setActive(false);
    auto* dots = row->addComponent<sliderPoint>();
    dots->ls = Ref<levelSlider>(slider);
    dots->account = 3;
    dots->point = Ref<GameObject>(dot);
    // An untimed first tick keeps start-up work out of the measured frames.
    world.tick(1.f / 60);
    int frame = 0;
    // The argument of the page turn below cycles through 3, 5 and 1: frame 60 gives 1 + 1 * 2,
    // frame 120 gives 1 + 2 * 2 and frame 180 gives 1 + 0.
    for (auto _ : state) {
      // Turn a page every second so the list settles and the highlight glides most of the time.
      if (++frame % 60 == 0) slider->OnButtonClick(1 + (frame / 60) % 3 * 2);
      world.tick(1.f / 60);
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelListFrame);

// Calls the countdown's methods directly instead of ticking the world, so the result holds their
// cost without the rest of a frame.
void BM_GiftSecondTick(benchmark::State& state) {
  auto dir = freshDirs();
  {
    World world;
    GameObject* button = world.createObject("gift");
    button->addComponent<RectTransform>();
    auto* bu = button->addComponent<Button>();
    GameObject* timer = world.createObject("timer", button);
    timer->addComponent<RectTransform>();
    timer->addComponent<Text>();
    auto* g = timer->addComponent<gifttext>();
    g->bu = Ref<Button>(bu);
    world.tick(1.f / 60);
    // Run once before the loop, so that the first timed pass starts from times already taken.
    g->getnowtime();
    g->thistime();
    for (auto _ : state) {
      g->getnowtime();
      g->subtime();
      g->showtime();
      // Makes the compiler treat subsec as used, so the work behind it is not dropped.
      benchmark::DoNotOptimize(g->subsec);
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GiftSecondTick);

}  // namespace
