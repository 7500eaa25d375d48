// Text layout with the Latin and CJK faces, and the built-in shapes.
#include "tests/engine/ui/ui_fixture.h"

using namespace heft;
using namespace heft::testing;

TEST(Fonts, MixedChineseAndEnglishHasNoMissingGlyphs) {
  FontLibrary fonts;
  // The face indices checked below depend on this list, so the test stops here if a font is
  // absent.
  ASSERT_EQ(fonts.faceCount(), 3) << "DejaVu Sans Bold, Noto Sans CJK SC Bold and Droid Sans Fallback";
  const std::string mixed = "再按一次返回键退出程序 Click again to Exit 金币 x100，好！";
  TextLayout l = fonts.layout(mixed, {}, {0, 0});
  EXPECT_EQ(l.missing, 0);
  int latin = 0, cjk = 0;
  for (const PlacedGlyph& g : l.glyphs) {
    EXPECT_NE(g.glyph, 0u);
    if (g.codepoint < 0x80) {
      EXPECT_EQ(g.face, 0) << "Latin from the first face";
      ++latin;
    } else if (g.codepoint >= 0x4E00 && g.codepoint <= 0x9FFF) {
      EXPECT_EQ(g.face, 1) << "CJK comes from the bold CJK face";
      ++cjk;
    }
  }
  // Spaces produce no placed glyph: "Click again to Exit" gives 16 letters and "x100" gives 4
  // more.
  EXPECT_EQ(latin, 20);
  // The sentence has 11 characters, followed by two for the coins and one near the end. The
  // full-width comma and exclamation mark lie outside the tested range and are not counted in
  // either group.
  EXPECT_EQ(cjk, 14);
  // Every glyph rasterises into the atlas.
  for (const PlacedGlyph& g : l.glyphs) {
    const AtlasSlot* s = fonts.glyphSlot(g.face, g.glyph, 36);
    ASSERT_NE(s, nullptr);
    EXPECT_GT(s->w, 0);
  }
}

TEST(Fonts, ChineseIsDrawnBoldLikeTheLatinFace) {
  // The bold CJK face against Droid Sans Fallback (regular) on the same character, and Droid Sans
  // Fallback emboldened when no bold face is installed.
  FontLibrary bold;
  ASSERT_EQ(bold.faceCount(), 3);
  FontLibrary regular;
  // The list is replaced with two faces, which puts the regular CJK face at index 1, the same
  // index the bold one has in the other library.
  ASSERT_TRUE(regular.setFaces({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"}));
  for (char32_t c : {U'金', U'币', U'关', U'卡'}) {
    // Glyph numbers belong to a particular face, so each library must be asked for its own.
    const auto [boldFace, boldGlyph] = bold.glyphFor(c);
    const auto [regularFace, regularGlyph] = regular.glyphFor(c);
    ASSERT_EQ(boldFace, 1);
    ASSERT_EQ(regularFace, 1);
    // Ink is the sum of the coverage bytes in the glyph's slot. The atlas is one image with rows
    // of kAtlasSize bytes, so the slot's corner is added to each row and column. A null slot gives
    // 0, which fails the comparisons below.
    auto ink = [](FontLibrary& f, int face, uint32_t glyph) {
      const AtlasSlot* s = f.glyphSlot(face, glyph, 48);
      int sum = 0;
      for (int y = 0; s && y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) sum += f.atlasPixels()[size_t(s->y + y) * FontLibrary::kAtlasSize + size_t(s->x + x)];
      return sum;
    };
    // The regular weight is measured first, as the base for both comparisons and for the check
    // that it comes back unchanged.
    const int thin = ink(regular, 1, regularGlyph);
    EXPECT_GT(ink(bold, 1, boldGlyph), thin * 1.2) << "the bold face";
    // The same glyph at the same size has just been put in the atlas, so changing the setting must
    // not return the earlier slot. It is switched off again below so that the next character
    // starts from the regular weight.
    regular.setEmboldened(1, true);
    EXPECT_GT(ink(regular, 1, regularGlyph), thin * 1.2) << "the emboldened fallback";
    regular.setEmboldened(1, false);
    EXPECT_EQ(ink(regular, 1, regularGlyph), thin) << "back to the regular weight";
  }
}

TEST(Fonts, CharactersNoFaceHasAreCountedAndBadBytesDoNotBreakLayout) {
  FontLibrary fonts;
  // The literal is split before "b" because b is a hex digit and would be read as part of the last
  // escape. The character that no face has is counted but places no glyph, which leaves "a" and
  // "b".
  TextLayout l = fonts.layout("a\xF4\x8F\xBF\xBD" "b", {}, {0, 0});  // U+10FFFD, private use
  EXPECT_EQ(l.missing, 1);
  EXPECT_EQ(l.glyphs.size(), 2u);
  // E9 announces a three-byte sequence, but x cannot continue it, so one replacement is written
  // and x is kept. E2 82 is cut off by the end of the string and gives one replacement for both
  // bytes.
  EXPECT_EQ(decodeUtf8("\xE9x\xE2\x82"), (std::u32string{0xFFFD, U'x', 0xFFFD}));
  EXPECT_EQ(decodeUtf8("\xC3\xA9"), std::u32string{0xE9});
}

TEST(Fonts, WrappingBreaksBetweenWordsAndBetweenChineseCharacters) {
  FontLibrary fonts;
  TextStyle style;
  style.fontSize = 36;
  style.align = TextAlign::TopLeft;
  // A box 2000 wide leaves the text on one line, so its extent is the natural width from which the
  // narrower boxes are derived.
  const TextLayout one = fonts.layout("Level passed", style, {2000, 400});
  EXPECT_EQ(one.lines, 1);
  const float width = one.extent.x;
  const TextLayout two = fonts.layout("Level passed", style, {width * 0.8f, 400});
  EXPECT_EQ(two.lines, 2) << "breaks at the space";
  // "Level" takes indices 0 to 4 and the space has no glyph, so index 5 is the first letter of the
  // second word. Pen y points up, which is why the second line has the smaller value.
  EXPECT_EQ(two.glyphs[5].codepoint, U'p');
  EXPECT_EQ(two.glyphs[5].pen.x, 0.f) << "the second word starts the second line";
  EXPECT_LT(two.glyphs[5].pen.y, two.glyphs[0].pen.y);
  // The box is 162 wide and each character advances by 36, so four fit on a line. Eleven
  // characters therefore break into 4, 4 and 3.
  const TextLayout cn = fonts.layout("再按一次返回键退出程序", style, {36 * 4.5f, 400});
  EXPECT_EQ(cn.lines, 3) << "CJK breaks between any two characters";
  for (const PlacedGlyph& g : cn.glyphs) EXPECT_LE(g.pen.x, 36 * 4.5f);
  // A newline breaks the line even though a box of zero size gives no width to wrap at.
  EXPECT_EQ(fonts.layout("a\nb", style, {0, 0}).lines, 2);
  style.wrap = false;
  EXPECT_EQ(fonts.layout("Level passed", style, {width * 0.5f, 400}).lines, 1);
}

TEST(Fonts, AlignmentPlacesLinesInTheBox) {
  FontLibrary fonts;
  TextStyle style;
  style.fontSize = 40;
  const Vec2 box(1000, 200);
  style.align = TextAlign::TopLeft;
  const TextLayout probe = fonts.layout("Coins", style, box);
  const float w = probe.extent.x, h = probe.extent.y;
  // Pen positions are measured from the bottom left of the box with y up, so the first baseline is
  // subtracted from the box height.
  const float ascent = box.y - probe.glyphs[0].pen.y;  // top of the box to the first baseline
  EXPECT_GT(ascent, 30.f);
  EXPECT_LT(ascent, 40.f);
  struct Case {
    TextAlign align;
    float x, baseline;
  };
  // The expected baselines put the top of the text block first and then go down by the ascent.
  // That top is 200 for the top alignment, (200 + h) / 2 when centred, and h at the bottom. Left
  // aligns horizontally but is centred vertically.
  const Case cases[] = {
      {TextAlign::TopLeft, 0, box.y - ascent},
      {TextAlign::Center, (box.x - w) / 2, (box.y + h) / 2 - ascent},
      {TextAlign::BottomRight, box.x - w, h - ascent},
      {TextAlign::Left, 0, (box.y + h) / 2 - ascent},
  };
  for (const Case& c : cases) {
    style.align = c.align;
    const TextLayout l = fonts.layout("Coins", style, box);
    EXPECT_NEAR(l.glyphs[0].pen.x, c.x, 1e-3f) << int(c.align);
    EXPECT_NEAR(l.glyphs[0].pen.y, c.baseline, 1e-3f) << int(c.align);
  }
}

TEST_F(UiWorld, TextComponentRelaysOutOnlyWhenSomethingChanged) {
  RectTransform* r = rect("label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
  auto* t = r->gameObject()->addComponent<Text>();
  t->text = "Play";
  ui.layoutNow();
  ASSERT_EQ(t->lastLayout().glyphs.size(), 4u);
  // The address of the glyph buffer identifies the layout: a second pass with nothing changed must
  // leave the same buffer in place.
  const PlacedGlyph* before = t->lastLayout().glyphs.data();
  ui.layoutNow();
  EXPECT_EQ(t->lastLayout().glyphs.data(), before) << "same layout kept";
  t->text = "玩";
  ui.layoutNow();
  EXPECT_EQ(t->lastLayout().glyphs.size(), 1u);
  EXPECT_EQ(t->lastLayout().glyphs[0].face, 1);
}

TEST(Shapes, CoverageInsideAndOutside) {
  struct Case {
    Shape shape;
    Vec2 p;  // in a 100 x 100 square centred on (0, 0)
    bool inside;
  };
  // Points are given with y up: the lock is open under its shackle at (0, 25) and solid on it at
  // (20, 25). With a corner radius of 28 the rounded box misses (49, 49), which is about 38 from
  // the corner's centre at (22, 22). With a thickness of 12 the ring runs from radius 38 to 50, so
  // 44 is in its middle and the centre is empty.
  const Case cases[] = {
      {Shape::RoundedBox, {0, 0}, true},     {Shape::RoundedBox, {49, 0}, true},  {Shape::RoundedBox, {49, 49}, false},
      {Shape::Circle, {0, 0}, true},         {Shape::Circle, {45, 45}, false},    {Shape::Ring, {0, 0}, false},
      {Shape::Ring, {44, 0}, true},          {Shape::Star, {0, 0}, true},         {Shape::Star, {0, -35}, false},
      {Shape::Star, {0, 38}, true},          {Shape::Arrow, {40, 0}, true},       {Shape::Arrow, {-40, 40}, false},
      {Shape::Lock, {20, -15}, true},       {Shape::Lock, {0, -13}, false},         {Shape::Lock, {0, 25}, false},       {Shape::Lock, {20, 25}, true},
      {Shape::Coin, {40, 0}, true},          {Shape::Coin, {0, 0}, false},        {Shape::Coin, {30, 30}, true},
      {Shape::Play, {0, 0}, true},           {Shape::Play, {30, 35}, false},      {Shape::Pause, {0, 0}, false},
      {Shape::Pause, {17, 0}, true},         {Shape::Gear, {0, 0}, false},        {Shape::Gear, {30, 0}, true},
      {Shape::Home, {0, 30}, true},          {Shape::Home, {0, -40}, false},      {Shape::Home, {-45, 45}, false},
      {Shape::Back, {-10, 0}, true},         {Shape::Back, {40, 0}, false},       {Shape::Flag, {-30, 0}, true},
      {Shape::Flag, {10, 30}, true},         {Shape::Flag, {30, -30}, false},     {Shape::Campfire, {0, 0}, true},
      {Shape::Campfire, {0, -33}, true},     {Shape::Campfire, {-45, 40}, false},
      {Shape::Sword, {0, 30}, true},         {Shape::Sword, {30, 30}, false},     {Shape::Sword, {20, -19}, true},
      {Shape::Help, {0, -36}, true},         {Shape::Help, {0, 17}, false},       {Shape::Help, {0, 38}, true},
      {Shape::Turn, {0, 30}, true},          {Shape::Turn, {0, 0}, false},        {Shape::Turn, {31, -31}, false},
      {Shape::Turn, {10, -30}, true},
  };
  for (const Case& c : cases) {
    // The points keep clear of the outlines, so coverage should be nearly full or nearly none;
    // values between 0.1 and 0.9 belong to a soft edge and fail either way.
    const float cov = shapeCoverage(c.shape, c.p, {100, 100}, 28, 12, 1);
    if (c.inside) EXPECT_GT(cov, 0.9f) << shapeName(c.shape) << " at " << c.p.x << "," << c.p.y;
    else EXPECT_LT(cov, 0.1f) << shapeName(c.shape) << " at " << c.p.x << "," << c.p.y;
  }
}

TEST(Shapes, EveryIconRasterisesToAPartialMaskAndNamesRoundTrip) {
  // The loop walks the enum by number, so the icons must stay contiguous from Star to Turn. One
  // added after Turn is not covered until the bound is moved.
  for (int i = int(Shape::Star); i <= int(Shape::Turn); ++i) {
    const Shape s = Shape(i);
    const std::vector<uint8_t> mask = rasterizeIcon(s, 64);
    ASSERT_EQ(mask.size(), 64u * 64u);
    double sum = 0;
    for (uint8_t v : mask) sum += v / 255.0;
    // The mean coverage over the 4096 mask pixels must lie between 10 and 80 percent, which rules
    // out an empty mask and a filled square.
    const double filled = sum / double(mask.size());
    EXPECT_GT(filled, 0.1) << shapeName(s);
    EXPECT_LT(filled, 0.8) << shapeName(s);
    Shape back;
    // The variable has no value until the lookup succeeds, so the test stops on failure before
    // reading it.
    ASSERT_TRUE(shapeFromName(shapeName(s), back));
    EXPECT_EQ(back, s);
  }
  Shape s;
  // Names are matched without regard to case.
  EXPECT_TRUE(shapeFromName("ROUNDEDBOX", s));
  EXPECT_EQ(s, Shape::RoundedBox);
  EXPECT_FALSE(shapeFromName("hexagon", s));
}
