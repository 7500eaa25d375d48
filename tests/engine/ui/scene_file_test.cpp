// Interface components built from a scene file and copied with instantiate: the registered fields
// and references are all a copy carries.
#include <gtest/gtest.h>

#include "engine/assets/instantiate.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "tests/support/harness.h"

namespace heft::testing {
namespace {

// What the scene wires the controls to.
class Menu : public Behaviour {
 public:
  // The steer count goes up on press and down on release, so it is 1 while one pad is held and
  // returns to 0 only if both events arrive.
  int plays = 0, steer = 0, pages = 0;
  void play() { ++plays; }
  void steerDown() { ++steer; }
  void steerUp() { --steer; }
  // The argument is stored as it comes, so the test can tell which value the wiring passed.
  void page(int n) { pages = n; }
};

class UiSceneFile : public ::testing::Test {
 protected:
  // Types must be registered before a scene loads, because the file names its components by type.
  // The setup runs again for each test while registrations persist, hence the check before Menu is
  // built.
  void SetUp() override {
    registerUiTypes();
    if (!typeInfoOf<Menu>())
      TypeBuilder<Menu>("Menu").method("play", &Menu::play).method("steerDown", &Menu::steerDown)
          .method("steerUp", &Menu::steerUp).method("page", &Menu::page);
    tw->display().width = 1920;
    tw->display().height = 1080;
    // The returned reference is not used; the call is made so that the world has its interface
    // module before any scene is loaded or stepped.
    UiModule::of(tw.world());
  }
  TestWorld tw;
};

// The "start" panel is stretched over the canvas and holds the controls. References are written as
// object paths, and handlers as target, component and method. "GameManager" stands outside
// "start", so a copy of the panel has links that point within it and links that leave it. The
// scroll content is 3000 wide, which is three pages of the 1000 wide view.
constexpr const char* kScene = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "Menu"}]},
  {"name": "uiCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "start", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
       {"type": "CanvasGroup", "fields": {"alpha": 0.5, "blocksPointer": true}}],
     "children": [
      {"name": "play", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                              "anchoredPosition": [0, 100], "sizeDelta": [420, 160]}},
         {"type": "Image", "fields": {"shape": "roundedBox", "color": "#58C24F", "edge": 6}},
         {"type": "Button", "fields": {"targetGraphic": {"ref": "uiCanvas/start/play"},
            "onClick": [{"target": "GameManager", "component": "Menu", "method": "play"}]}}],
       "children": [{"name": "label", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
         {"type": "Text", "fields": {"text": "开始 Play", "fontSize": 44, "alignment": "center", "color": "#FFFFFF"}}]}]},
      {"name": "leftPad", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [400, 400]}},
         {"type": "Image", "fields": {"color": "#FFFFFF40"}},
         {"type": "EventTrigger", "fields": {
            "onPointerDown": [{"target": "GameManager", "component": "Menu", "method": "steerDown"}],
            "onPointerUp": [{"target": "GameManager", "component": "Menu", "method": "steerUp"}]}}]},
      {"name": "history", "components": [
         {"type": "RectTransform", "fields": {"anchoredPosition": [0, 300], "sizeDelta": [900, 40]}},
         {"type": "Image"},
         {"type": "Slider", "fields": {"minValue": 0, "maxValue": 9, "wholeNumbers": true, "value": 4,
            "onValueChanged": [{"target": "GameManager", "component": "Menu", "method": "page", "arg": 1}]}}]},
      {"name": "levels", "components": [
         {"type": "RectTransform", "fields": {"anchoredPosition": [0, -100], "sizeDelta": [1000, 300]}},
         {"type": "RectMask"},
         {"type": "ScrollRect", "fields": {"content": {"ref": "uiCanvas/start/levels/content"}, "pageCount": 3}}],
       "children": [{"name": "content", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                                              "sizeDelta": [3000, 300]}}]}]}]}]}
]})";

}  // namespace

TEST_F(UiSceneFile, ControlsLoadAndWorkByPointer) {
  ASSERT_TRUE(tw.loadScene(kScene)) << tw.lastError();
  tw.step();
  Menu* menu = tw->find("GameManager")->getComponent<Menu>();
  GameObject* play = tw->find("uiCanvas/start/play");
  ASSERT_NE(play, nullptr);
  // The file's reference names just an object; the field's type picks the component on it, here
  // the Image beside the button.
  EXPECT_EQ(play->getComponent<Button>()->targetGraphic.get(), play->getComponent<Image>());
  EXPECT_EQ(play->find("label")->getComponent<Text>()->lastLayout().missing, 0);

  UiModule& ui = UiModule::of(tw.world());
  const Vec2 at = play->getComponent<RectTransform>()->windowRect().center();
  // The pivot is at the bottom edge, so the centre is 100 plus half of the 160 height above the
  // screen's bottom: 1080 - 180 = 900 in window y.
  EXPECT_NEAR(at.y, 1080 - 100 - 80, 1e-3f) << "bottom centre, 100 up";
  // A step follows the press and another the release, so the two are routed in separate frames.
  tw->input().pointerDown(0, at);
  tw.step();
  tw->input().pointerUp(0, at);
  tw.step();
  EXPECT_EQ(menu->plays, 1);

  // The pad is 400 square in the corner, covering window x 0 to 400 and y 680 to 1080, so the
  // point is well inside. A different pointer id is used from the one that clicked the button.
  tw->input().pointerDown(3, {100, 1000});  // the left pad, bottom left
  tw.step();
  EXPECT_EQ(menu->steer, 1);
  tw->input().pointerUp(3, {100, 1000});
  tw.step();
  EXPECT_EQ(menu->steer, 0);

  auto* slider = tw->find("uiCanvas/start/history")->getComponent<Slider>();
  EXPECT_EQ(slider->value(), 4.f) << "loaded without firing its wiring";
  EXPECT_EQ(menu->pages, 0);
  // 7 lies in the slider's range of 0 to 9 and differs from the loaded 4, so the change is
  // announced. The page method receives the 1 stored in the scene, not the slider's new value.
  slider->setValue(7);
  EXPECT_EQ(menu->pages, 1) << "wired call with its stored argument";

  // The panel's group alpha reaches the button's drawn colour.
  for (const auto& item : ui.drawList())
    if (item.graphic->gameObject() == play) {
      // The button's colour is given without alpha digits and is opaque, so the 0.5 comes from the
      // CanvasGroup two levels of components up, on the "start" panel.
      EXPECT_NEAR(item.color.a, 0.5f, 1e-6f);
    }
}

TEST_F(UiSceneFile, CopiesCarryFieldsAndPointIntoTheCopy) {
  ASSERT_TRUE(tw.loadScene(kScene)) << tw.lastError();
  GameObject* start = tw->find("uiCanvas/start");
  // The copy is placed beside the original under the same parent. Both then have children of the
  // same names, so the copy's parts are looked up from the copy and not by a path from the world.
  GameObject* copy = instantiate(*start, start->parent());
  ASSERT_NE(copy, nullptr);
  tw.step();
  GameObject* play2 = copy->find("play");
  auto* b = play2->getComponent<Button>();
  // The original's image is equal in every field, so comparing pointers is what shows that the
  // reference was moved to the copy.
  EXPECT_EQ(b->targetGraphic.get(), play2->getComponent<Image>()) << "reference remapped into the copy";
  EXPECT_EQ(play2->getComponent<Image>()->shape, Shape::RoundedBox);
  EXPECT_EQ(play2->getComponent<Image>()->edge, 6.f);
  EXPECT_EQ(copy->getComponent<CanvasGroup>()->alpha, 0.5f);
  EXPECT_EQ(copy->find("history")->getComponent<Slider>()->value(), 4.f);
  // The same remapping must work when the reference points to a child of the component's object
  // and not to the object itself.
  EXPECT_EQ(copy->find("levels")->getComponent<ScrollRect>()->content.get(),
            copy->find("levels/content")->getComponent<RectTransform>());
  EXPECT_EQ(play2->getComponent<RectTransform>()->sizeDelta, Vec2(420, 160));
  // The target lies outside the copied subtree, so it has no counterpart to be remapped to. The
  // copied button calls the one Menu there is, and the count of 1 shows that the original button
  // did not fire as well.
  b->fireClick();
  EXPECT_EQ(tw->find("GameManager")->getComponent<Menu>()->plays, 1) << "wiring to outside the copy kept";
}

TEST_F(UiSceneFile, BadNamesFailWithThePlace) {
  // An unknown shape name must fail the whole load and not fall back to a default. The error has
  // to give both the bad value and the field, so that the author of a scene can find the place.
  EXPECT_FALSE(tw.loadScene(R"({"objects": [{"name": "c", "components": [
      {"type": "Image", "fields": {"shape": "hexagon"}}]}]})"));
  EXPECT_NE(tw.lastError().find("hexagon"), std::string::npos) << tw.lastError();
  EXPECT_NE(tw.lastError().find("shape"), std::string::npos) << tw.lastError();
}

}  // namespace heft::testing
