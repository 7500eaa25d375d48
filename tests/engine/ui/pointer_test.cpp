// Hit testing and pointer routing: who gets down, up, click and drag.
#include "tests/engine/ui/ui_fixture.h"

#include "engine/core/log.h"

using namespace heft;
using namespace heft::testing;

namespace {

// A component whose registered methods record the order they were called in.
class ClickRecorder : public Behaviour {
 public:
  // The list is a function-local static, so it is shared by all recorder instances and outlives
  // the test that filled it. A test that compares it must clear it first.
  static std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
  }
  void first() { calls().push_back("first"); }
  void second() { calls().push_back("second"); }
  void withArg(int n) { calls().push_back("arg " + std::to_string(n)); }
};

void registerRecorder() {
  // The type lookup returns non-null once the type has been registered, so repeated calls do not
  // build it twice.
  if (typeInfoOf<ClickRecorder>()) return;
  TypeBuilder<ClickRecorder>("ClickRecorder")
      .method("first", &ClickRecorder::first)
      .method("second", &ClickRecorder::second)
      .method("withArg", &ClickRecorder::withArg);
}

}  // namespace

TEST_F(UiWorld, TopmostPointerCatchingGraphicIsHit) {
  int back = 0, front = 0;
  // Sibling order decides what lies on top: "front" is created later and covers the middle of
  // "back". The tap at the centre is inside both. The tap at x = 1110 is 150 from the centre, past
  // the front's half width of 50 but within the back's 200.
  button("back", {0, 0}, {400, 400}, &back);
  button("front", {0, 0}, {100, 100}, &front);
  tap({960, 540});
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);
  tap({960 + 150, 540});
  EXPECT_EQ(back, 1) << "outside the front button the back one is hit";
  tap({10, 10});
  EXPECT_EQ(back + front, 2) << "nothing there";
}

TEST_F(UiWorld, GroupThatDoesNotBlockLetsPointersThrough) {
  int under = 0, over = 0;
  button("under", {0, 0}, {300, 300}, &under);
  RectTransform* overlay = box("overlay", {0, 0}, {800, 800});
  // The flag sits on the overlay's group, yet it must also cover the overlay's own Image and the
  // button nested below it. Otherwise either of them would take the tap meant for "under".
  overlay->gameObject()->addComponent<CanvasGroup>()->blocksPointer = false;
  button("overButton", {0, 0}, {100, 100}, &over, overlay->gameObject());
  tap({960, 540});
  EXPECT_EQ(under, 1) << "the overlay and its button let the pointer pass";
  EXPECT_EQ(over, 0);

  overlay->gameObject()->getComponent<CanvasGroup>()->blocksPointer = true;
  tap({960, 540});
  EXPECT_EQ(over, 1);
  // A graphic that is no ray target lets pointers through on its own.
  overlay->gameObject()->getComponent<CanvasGroup>()->blocksPointer = false;
  // The label is created last and is larger than "under", so it would take the tap if its image
  // were a ray target. The overlay's group is already letting pointers through, which leaves the
  // label's own flag as the thing tested.
  RectTransform* label = box("label", {0, 0}, {600, 600});
  label->gameObject()->getComponent<Image>()->raycastTarget = false;
  tap({960, 540});
  EXPECT_EQ(under, 2);
}

TEST_F(UiWorld, NonInteractableButtonsCatchPointersButDoNotClick) {
  int under = 0, greyed = 0;
  button("under", {0, 0}, {300, 300}, &under);
  Button* b = button("greyed", {0, 0}, {100, 100}, &greyed);
  // Switching a button off stops its click but leaves its image a ray target, so the tap ends here
  // and is not passed on to "under".
  b->interactable = false;
  tap({960, 540});
  EXPECT_EQ(greyed, 0);
  EXPECT_EQ(under, 0) << "the greyed button still covers what lies below";
  ui.layoutNow();
  EXPECT_EQ(b->targetGraphic->tint(), b->disabledColor) << "drawn in its disabled tint";

  // A group above that is not interactable does the same to every control in it.
  b->interactable = true;
  // The panel is centred at x = 1260 and spans 1110 to 1410, clear of the greyed button at 910 to
  // 1010. Both can therefore be tapped separately below.
  RectTransform* panel = box("panel", {300, 0}, {300, 300});
  panel->gameObject()->addComponent<CanvasGroup>()->interactable = false;
  int inPanel = 0;
  Button* c = button("inPanel", {0, 0}, {100, 100}, &inPanel, panel->gameObject());
  // The button's own switch is untouched here; the answer comes from the group on its parent.
  EXPECT_FALSE(c->isInteractable());
  tap({960 + 300, 540});
  EXPECT_EQ(inPanel, 0);
  // The panel's group governs its own children, so the re-enabled button beside it clicks again.
  tap({960, 540});
  EXPECT_EQ(greyed, 1);
}

TEST_F(UiWorld, ClickNeedsReleaseOverTheSameElement) {
  int a = 0, b = 0;
  Button* ba = button("a", {-200, 0}, {100, 100}, &a);
  button("b", {200, 0}, {100, 100}, &b);
  // The centre is measured after a fresh layout, and the helper then runs one frame so the press
  // has been routed before the state is read.
  down(centreOf(ba));
  EXPECT_TRUE(ba->isPressed());
  // x = 1160 is the centre of "b". The release lands on a real button, which shows that being
  // under the release is not enough without having taken the press.
  moveTo({960 + 200, 540});
  up({960 + 200, 540});
  EXPECT_EQ(a, 0) << "released elsewhere";
  EXPECT_EQ(b, 0) << "pressed elsewhere";
  EXPECT_FALSE(ba->isPressed());

  // Down and up in one frame (a quick tap) clicks.
  world.input().pointerDown(0, centreOf(ba));
  world.input().pointerUp(0, centreOf(ba));
  frames();
  EXPECT_EQ(a, 1);

  // Wandering off and back before release still clicks.
  down(centreOf(ba));
  // The press stays bound to "a" while the pointer is over nothing; what counts is the element
  // under the release. The count goes from 1 to 2.
  moveTo({10, 10});
  moveTo(centreOf(ba));
  up(centreOf(ba));
  EXPECT_EQ(a, 2);
}

TEST_F(UiWorld, MouseAndFingersAreThePointerEachOnItsOwn) {
  int left = 0, right = 0;
  Button* l = button("left", {-400, 0}, {100, 100}, &left);
  Button* r = button("right", {400, 0}, {100, 100}, &right);
  // Two pointer ids go down before a single tick, so both presses are routed in the same frame and
  // must not overwrite each other.
  world.input().pointerDown(1, centreOf(l));
  world.input().pointerDown(2, centreOf(r));
  frames();
  EXPECT_TRUE(l->isPressed());
  EXPECT_TRUE(r->isPressed());
  // The id says which press ends. Releasing pointer 2 must leave the press of pointer 1 in place.
  up(centreOf(r), 2);
  EXPECT_EQ(right, 1);
  EXPECT_TRUE(l->isPressed()) << "the other finger still holds the left one";
  up(centreOf(l), 1);
  EXPECT_EQ(left, 1);
}

TEST_F(UiWorld, PressAndReleaseTriggersForHoldToSteerPads) {
  // The box brings the Image that catches the pointer; the trigger alone has nothing to be hit.
  auto pad = [&](const char* name, Vec2 pos) {
    return box(name, pos, {500, 400})->gameObject()->addComponent<EventTrigger>();
  };
  // Canvas y points up and window y down, so -200 puts the pads below the middle, at window y 540
  // to 940. They span x 110 to 610 and 1310 to 1810 and do not overlap.
  EventTrigger* left = pad("leftPad", {-600, -200});
  EventTrigger* right = pad("rightPad", {600, -200});
  std::vector<std::string> log;
  left->addDownListener([&] { log.push_back("L down"); });
  left->addUpListener([&] { log.push_back("L up"); });
  right->addDownListener([&] { log.push_back("R down"); });
  right->addUpListener([&] { log.push_back("R up"); });

  const Vec2 lp = centreOf(left), rp = centreOf(right);
  down(lp, 1);
  EXPECT_TRUE(left->isHeld());
  down(rp, 2);  // both held at once
  frames(30);
  EXPECT_TRUE(left->isHeld() && right->isHeld());
  // The point lies above and between the pads. The hold follows the pointer that pressed, not its
  // position, so the release out there must still reach the left pad; a steering control would
  // otherwise stay stuck on.
  moveTo({960, 100}, 1);  // the finger slides off the pad: still held until it lifts
  EXPECT_TRUE(left->isHeld());
  up({960, 100}, 1);
  up(rp, 2);
  // Exactly four entries also shows that holding for 30 frames does not repeat the down event.
  EXPECT_EQ(log, (std::vector<std::string>{"L down", "R down", "L up", "R up"}));
  EXPECT_FALSE(left->isHeld() || right->isHeld());
}

TEST_F(UiWorld, FiringClickHandlersFromCodeRunsThemInOrder) {
  registerRecorder();
  ClickRecorder::calls().clear();
  GameObject* manager = world.createObject("GameManager");
  auto* rec = manager->addComponent<ClickRecorder>();
  // A null counter means the helper adds no listener, so the handlers added below are the whole
  // list.
  Button* back = button("BACK", {0, 0}, {100, 100}, nullptr);
  // "second" is added before "first" so that the result can only match if handlers run in the
  // order they were added, not in the order the methods were registered.
  back->onClick.add(*rec, "second");
  back->onClick.add(*rec, "first");
  back->onClick.add(*rec, "withArg", 7);
  back->addListener([] { ClickRecorder::calls().push_back("code"); });
  back->interactable = false;  // code fires the handlers whatever the switch says
  back->fireClick();
  EXPECT_EQ(ClickRecorder::calls(), (std::vector<std::string>{"second", "first", "arg 7", "code"}));

  // A handler whose target is gone is reported and skipped; the rest still run.
  ClickRecorder::calls().clear();
  GameObject* other = world.createObject("other");
  back->onClick.add(*other->addComponent<ClickRecorder>(), "first");
  // No frame runs between the destruction and the click, so the handler must already see its
  // target as gone.
  world.destroy(other);
  LogCapture capture;
  back->fireClick();
  // Five handlers are now attached. The one on the destroyed object is skipped, which leaves
  // "second", "first", "arg 7" and "code".
  EXPECT_EQ(ClickRecorder::calls().size(), 4u);
  EXPECT_TRUE(capture.contains(LogLevel::Error, "target object is gone"));
}

TEST_F(UiWorld, ClickSoundHookAndPressedLook) {
  int sounds = 0, clicks = 0;
  ui.setClickSound([&] { ++sounds; });
  Button* b = button("play", {0, 0}, {400, 160}, &clicks);
  auto* img = b->gameObject()->getComponent<Image>();
  img->shape = Shape::RoundedBox;
  img->edge = 6;
  ui.layoutNow();
  const Rect before = b->gameObject()->getComponent<RectTransform>()->windowRect();
  down(centreOf(b));
  // Layout is run again so that the rectangle includes the pressed look. With these sizes the
  // width goes from 400 to 380 and the centre from y = 540 to 546.
  ui.layoutNow();
  const Rect pressed = b->gameObject()->getComponent<RectTransform>()->windowRect();
  EXPECT_NEAR(pressed.size.x, before.size.x * 0.95f, 1e-2f) << "scales down to 0.95 while pressed";
  EXPECT_NEAR(pressed.center().y, before.center().y + 6.f, 1e-2f) << "drops by its edge (window y is down)";
  EXPECT_TRUE(img->pressed());
  EXPECT_EQ(img->tint(), b->pressedColor);
  up(centreOf(b));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(sounds, 1);
  EXPECT_FALSE(img->pressed());
  // Firing from code plays no sound: the code that fires decides.
  b->fireClick();
  EXPECT_EQ(sounds, 1);
}

TEST_F(UiWorld, DestroyingTheButtonInItsOwnClickHandlerIsSafe) {
  int clicks = 0;
  Button* b = button("once", {0, 0}, {100, 100}, &clicks);
  // The listener destroys the object whose click is still being delivered, so the dispatch must
  // not depend on the button outliving its handlers. Two more frames then let the removal finish
  // before the name is looked up.
  b->addListener([&] { world.destroy(b->gameObject()); });
  tap({960, 540});
  frames(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(world.find("once"), nullptr);
  tap({960, 540});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiWorld, DeactivatedWhilePressedGetsNoClick) {
  int clicks = 0;
  Button* b = button("b", {0, 0}, {100, 100}, &clicks);
  down({960, 540});
  // The object is switched off between press and release. The press must be dropped at that point,
  // or the button would come back still pressed when it is switched on again.
  b->gameObject()->setActive(false);
  up({960, 540});
  EXPECT_EQ(clicks, 0);
  b->gameObject()->setActive(true);
  EXPECT_FALSE(b->isPressed());
}

TEST_F(UiWorld, MaskClipsHitsToItsRectangle) {
  RectTransform* view = box("view", {0, 0}, {400, 200});
  // The view's own image is taken out of hit testing, so the mask and the two child buttons alone
  // decide the results.
  view->gameObject()->getComponent<Image>()->raycastTarget = false;
  view->gameObject()->addComponent<RectMask>();
  int inside = 0, beyond = 0;
  button("inside", {0, 0}, {100, 100}, &inside, view->gameObject());
  // The mask spans x 760 to 1160 and this button 1310 to 1410, so it lies wholly outside although
  // it is a child of the view.
  button("beyond", {400, 0}, {100, 100}, &beyond, view->gameObject());  // outside the mask
  tap({960, 540});
  tap({960 + 400, 540});
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(beyond, 0) << "clipped away: not hit";
  ui.layoutNow();
  for (const auto& item : ui.drawList()) {
    if (item.graphic->gameObject()->name() == "beyond") {
      // The mask's right edge is at 1160; the bound of 1161 leaves one pixel for rounding.
      EXPECT_LT(item.clip.max().x, 960.f + 201.f);
    }
  }
}

TEST_F(UiWorld, HighDpiPointerPositionsAreScaledToDrawablePixels) {
  // A window of 960 x 540 units drawn with 1920 x 1080 pixels.
  world.display().pixelScale = 2;
  int clicks = 0;
  button("b", {300, 0}, {100, 100}, &clicks);
  // Window units are doubled on the way in: (630, 270) becomes (1260, 540), the button's centre.
  // The second tap becomes (2520, 1080) and falls outside the display.
  tap({(960 + 300) / 2.f, 540 / 2.f});
  EXPECT_EQ(clicks, 1);
  tap({960 + 300, 540});  // the drawable position given as window units misses
  EXPECT_EQ(clicks, 1);
}
