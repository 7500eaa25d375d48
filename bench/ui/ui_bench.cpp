// Cost of the interface's per-frame work without drawing: layout of a menu-sized tree (panels,
// buttons with labels, icons) and pointer routing, as one headless frame of the UI module.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"

using namespace heft;

namespace {

// `panels` panels of 10 buttons, each button an image with a label and an icon (31 graphics a panel).
void build(World& world, int panels) {
  world.display().width = 1920;
  world.display().height = 1080;
  GameObject* canvas = world.createObject("canvas");
  canvas->addComponent<RectTransform>();
  canvas->addComponent<Canvas>();
  for (int p = 0; p < panels; ++p) {
    GameObject* panel = world.createObject("panel", canvas);
    panel->addComponent<RectTransform>()->stretchToParent();
    panel->addComponent<CanvasGroup>()->alpha = 0.9f;
    panel->addComponent<Image>()->shape = Shape::RoundedBox;
    for (int b = 0; b < 10; ++b) {
      GameObject* button = world.createObject("button", panel);
      auto* r = button->addComponent<RectTransform>();
      r->anchoredPosition = {float(b) * 150 - 700, float(p) * 20};
      r->sizeDelta = {140, 80};
      button->addComponent<Image>()->shape = Shape::RoundedBox;
      button->addComponent<Button>();
      GameObject* label = world.createObject("label", button);
      label->addComponent<RectTransform>()->stretchToParent();
      label->addComponent<Text>()->text = "Play " + std::to_string(b);
      GameObject* icon = world.createObject("icon", button);
      icon->addComponent<RectTransform>()->sizeDelta = {40, 40};
      icon->addComponent<Image>()->shape = Shape::Star;
    }
  }
}

void BM_UiLayout(benchmark::State& state) {
  World world;
  UiModule& ui = UiModule::of(world);
  build(world, int(state.range(0)));
  ui.layoutNow();  // first layout shapes the texts
  for (auto _ : state) ui.layoutNow();
  state.counters["elements"] = double(ui.drawList().size());
}
BENCHMARK(BM_UiLayout)->Arg(1)->Arg(10);

void BM_UiFrameWithAFingerDown(benchmark::State& state) {
  World world;
  UiModule::of(world);
  build(world, int(state.range(0)));
  world.input().pointerDown(1, {960, 540});
  world.tick(1 / 60.f);
  for (auto _ : state) {
    world.input().pointerMove(1, {960, 540});
    world.tick(1 / 60.f);
  }
}
BENCHMARK(BM_UiFrameWithAFingerDown)->Arg(10);

}  // namespace
