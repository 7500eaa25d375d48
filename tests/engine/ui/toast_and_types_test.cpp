// The toast layer and the registered interface types.
#include "tests/engine/ui/ui_fixture.h"

#include "engine/assets/field_context.h"

using namespace heft;
using namespace heft::testing;

TEST_F(UiWorld, ToastShowsAtTheBottomForItsLengthOnRealTime) {
  int clicks = 0;
  // The button is centred at window y = 940 and spans 840 to 1040, so it lies beneath the place
  // where the toast is expected.
  button("under", {0, -400}, {800, 200}, &clicks);
  ui.showToast("Click again to Exit");
  world.time().timeScale = 0;  // toasts run on real time
  // Fifteen frames are a quarter of a second of real time, in which game time does not advance at
  // all.
  frames(15);
  EXPECT_TRUE(ui.toastVisible());
  EXPECT_EQ(ui.toastText(), "Click again to Exit");
  ui.layoutNow();
  const Rect r = ui.toastRect()->windowRect();
  EXPECT_NEAR(r.center().x, 960.f, 1e-2f);
  // Window y points down, so the smallest y is the toast's top edge; it must lie below 756.
  EXPECT_GT(r.min.y, 1080.f * 0.7f) << "in the lower part of the screen";
  EXPECT_GT(r.size.x, 300.f) << "sized to its text";
  tap({960, r.center().y});
  EXPECT_EQ(clicks, 1) << "the toast does not catch pointers";
  // The toast has already been up for 17 frames, 15 above and 2 in the tap. Waiting its full
  // length on top of that makes the truncation to whole frames harmless.
  frames(int(UiModule::kToastLong / kFrame));
  EXPECT_FALSE(ui.toastVisible());
  ui.showToast("再按一次返回键退出程序", 1.f);
  frames(30);
  EXPECT_TRUE(ui.toastVisible());
  EXPECT_EQ(ui.toastText(), "再按一次返回键退出程序");
  // One second is 60 frames. The toast is checked halfway, and the 61st frame gives room for
  // rounding in the summed frame times.
  frames(31);
  EXPECT_FALSE(ui.toastVisible());
}

TEST(UiTypes, EveryComponentIsRegisteredWithItsFields) {
  registerUiTypes();
  // The second call must leave the registry as it was, since the fixtures register the types anew
  // for each test.
  registerUiTypes();
  struct Want {
    const char* type;
    std::vector<const char*> fields;
  };
  const Want wants[] = {
      {"RectTransform", {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}},
      {"Canvas", {"referenceResolution", "matchWidthOrHeight", "sortOrder"}},
      {"CanvasGroup", {"alpha", "interactable", "blocksPointer"}},
      {"Image", {"color", "raycastTarget", "sprite", "shape", "cornerRadius", "thickness", "edge"}},
      {"RawImage", {"color", "texture", "uvRect"}},
      {"Text", {"color", "text", "fontSize", "alignment", "wrap", "lineSpacing"}},
      {"Button", {"interactable", "targetGraphic", "normalColor", "pressedColor", "disabledColor", "onClick"}},
      {"Slider", {"interactable", "minValue", "maxValue", "wholeNumbers", "value", "fillRect", "handleRect", "onValueChanged"}},
      {"Scrollbar", {"size", "value", "handleRect", "onValueChanged"}},
      {"ScrollRect", {"content", "viewport", "horizontalScrollbar", "pageCount", "smoothTime"}},
      {"EventTrigger", {"onPointerDown", "onPointerUp"}},
      {"TweenSettings", {"defaultEase"}},
  };
  for (const Want& w : wants) {
    const TypeInfo* t = TypeRegistry::instance().find(w.type);
    // The pointer is used for the field lookups below, so a type that is not registered ends the
    // test here.
    ASSERT_NE(t, nullptr) << w.type;
    for (const char* f : w.fields) EXPECT_NE(t->findField(f), nullptr) << w.type << "." << f;
  }
  EXPECT_NE(TypeRegistry::instance().find("Button")->findMethod("fireClick"), nullptr);
  EXPECT_NE(TypeRegistry::instance().find("ScrollRect")->findMethod("scrollToPage"), nullptr);
}

TEST_F(UiWorld, SceneFieldsLoadByNameAndCopiesCarryThem) {
  const TypeInfo* imageType = TypeRegistry::instance().find("Image");
  const TypeInfo* textType = TypeRegistry::instance().find("Text");
  const TypeInfo* sliderType = TypeRegistry::instance().find("Slider");
  GameObject* g = world.createObject("thing", canvas);
  // The component is created from its type info, as with a type known just by name, so the result
  // is generic. The cast holds because the info was looked up for this very type.
  auto* img = static_cast<Image*>(g->addComponent(*imageType));
  auto* txt = static_cast<Text*>(world.createObject("label", g)->addComponent(*textType));
  auto* sl = static_cast<Slider*>(world.createObject("slider", g)->addComponent(*sliderType));
  FieldLoadContext ctx;
  // Loading returns an empty string on success and a message on failure.
  EXPECT_EQ(imageType->findField("shape")->load(*img, Json("star"), ctx), "");
  EXPECT_EQ(imageType->findField("color")->load(*img, Json("#FFC933"), ctx), "");
  EXPECT_NE(imageType->findField("shape")->load(*img, Json("hexagon"), ctx), "");
  EXPECT_NE(imageType->findField("shape")->load(*img, Json(99), ctx), "");
  EXPECT_EQ(textType->findField("alignment")->load(*txt, Json("topLeft"), ctx), "");
  EXPECT_NE(textType->findField("alignment")->load(*txt, Json("middle"), ctx), "");
  // The star was loaded before the two rejected values, so finding it here shows that a failed
  // load leaves the field as it was. The alignment below is checked in the same way.
  EXPECT_EQ(img->shape, Shape::Star);
  EXPECT_EQ(txt->alignment, TextAlign::TopLeft);

  int changes = 0;
  sl->addListener([&](float) { ++changes; });
  // The maximum is loaded ahead of the value so that 4 is within the range when it arrives.
  EXPECT_EQ(sliderType->findField("maxValue")->load(*sl, Json(9), ctx), "");
  EXPECT_EQ(sliderType->findField("value")->load(*sl, Json(4), ctx), "");
  EXPECT_EQ(sl->value(), 4.f);
  EXPECT_EQ(changes, 0) << "loading a value tells no listener";

  // A copy through the registered fields carries them.
  GameObject* h = world.createObject("copy", canvas);
  auto* img2 = static_cast<Image*>(h->addComponent(*imageType));
  CloneMap map;
  // A type lists its own fields, and inherited ones are held by its base, so the copy has to walk
  // the whole chain. The map starts empty because no objects were cloned here.
  for (const TypeInfo* t = imageType; t; t = t->base)
    for (const FieldInfo& f : t->fields) f.copy(*img, *img2, map);
  EXPECT_EQ(img2->shape, Shape::Star);
  EXPECT_EQ(img2->color, img->color);
}
