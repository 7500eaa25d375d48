#pragma once
// A headless world with a 1920 x 1080 display and one canvas, and helpers to build rectangles
// and to drive a pointer frame by frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"

namespace heft::testing {

constexpr float kFrame = 1.f / 60.f;

struct UiWorld : ::testing::Test {
  World world;
  UiModule& ui = UiModule::of(world);
  GameObject* canvas = nullptr;

  UiWorld() {
    registerUiTypes();
    setWindow(1920, 1080);
    canvas = world.createObject("canvas");
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>();
  }

  void setWindow(int w, int h) {
    world.display().width = w;
    world.display().height = h;
  }

  /// A rectangle under `parent` (the canvas by default).
  RectTransform* rect(const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size,
                      GameObject* parent = nullptr, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject* g = world.createObject(name, parent ? parent : canvas);
    auto* r = g->addComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    r->pivot = pivot;
    return r;
  }
  /// A centred box with an image (a pointer target).
  RectTransform* box(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
    RectTransform* r = rect(name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size, parent);
    r->gameObject()->addComponent<Image>();
    return r;
  }
  Button* button(const std::string& name, Vec2 pos, Vec2 size, int* clicks, GameObject* parent = nullptr) {
    RectTransform* r = box(name, pos, size, parent);
    auto* b = r->gameObject()->addComponent<Button>();
    if (clicks) b->addListener([clicks] { ++*clicks; });
    return b;
  }
  /// Window pixel (y down) at the centre of a rectangle, after layout.
  Vec2 centreOf(Component* c) {
    ui.layoutNow();
    return c->gameObject()->getComponent<RectTransform>()->windowRect().center();
  }

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) world.tick(kFrame);
  }
  void down(Vec2 at, int id = 0) {
    world.input().pointerDown(id, at);
    frames();
  }
  void moveTo(Vec2 at, int id = 0) {
    world.input().pointerMove(id, at);
    frames();
  }
  void up(Vec2 at, int id = 0) {
    world.input().pointerUp(id, at);
    frames();
  }
  void tap(Vec2 at, int id = 0) {
    down(at, id);
    up(at, id);
  }
};

}  // namespace heft::testing
