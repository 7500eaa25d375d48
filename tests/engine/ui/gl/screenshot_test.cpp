// Draws a small interface scene with a real GL context (offscreen, or under Xvfb) and checks the
// pixels: panels, buttons with their edge, a slider, icons, text and a toast, a click that fades
// the panel out. Runs once on a GL 3.3 core context and once on GLES 3.0.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/assets/asset_paths.h"
#include "engine/core/log.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace heft;
using namespace heft::testing;

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// Mesa and SDL keep a few small allocations past process exit, in libraries they unload before
// the leak checker runs (so no suppression can name them; a bare SDL + GL program shows the
// same). The window and context are made and freed, and the driver warmed up with one frame of a
// throwaway interface, with leak checking off; everything the test's interface does is checked.
struct DriverAllocations {
  DriverAllocations() { __lsan_disable(); }
  ~DriverAllocations() { __lsan_enable(); }
};
#else
struct DriverAllocations {
  DriverAllocations() {}  // user-provided: a scope guard, not an unused value
};
#endif

namespace {

struct Rgba {
  int r, g, b, a;
};

class Screenshot : public ::testing::TestWithParam<bool> {
 protected:
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  int w = 0, h = 0;

  void SetUp() override {
    DriverAllocations driver;
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
    const bool es = GetParam();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    window = SDL_CreateWindow("ui", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) GTEST_SKIP() << "no window: " << SDL_GetError();
    context = SDL_GL_CreateContext(window);
    if (!context) GTEST_SKIP() << "no GL context: " << SDL_GetError();
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_GetDrawableSize(window, &w, &h);
    warmUpDriver();
  }
  // Draws one frame with every kind of quad, so the driver compiles what it keeps for later.
  void warmUpDriver() {
    World world;
    world.display() = Display{w, h, 1.f, true, false};
    GameObject* canvas = world.createObject("warm-up");
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>();
    canvas->addComponent<Image>()->shape = Shape::RoundedBox;
    GameObject* star = world.createObject("star", canvas);
    star->addComponent<RectTransform>();
    star->addComponent<Image>()->shape = Shape::Star;
    GameObject* label = world.createObject("label", canvas);
    label->addComponent<RectTransform>();
    label->addComponent<Text>()->text = "a";
    world.tick(kFrame);
    UiModule::of(world).releaseGraphics();
  }
  void TearDown() override {
    DriverAllocations driver;
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  std::vector<uint8_t> pixels;
  void capture() {
    pixels.assign(size_t(w) * size_t(h) * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
  /// The pixel at window (x, y), y down.
  Rgba at(Vec2 p) const {
    const int x = int(p.x), y = h - 1 - int(p.y);
    const uint8_t* q = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
    return {q[0], q[1], q[2], q[3]};
  }
  void save(const std::string& name) const {
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < h; ++y)
      std::copy_n(&pixels[size_t(h - 1 - y) * size_t(w) * 4], size_t(w) * 4, &flipped[size_t(y) * size_t(w) * 4]);
    stbi_write_png(name.c_str(), w, h, 4, flipped.data(), w * 4);
  }
};

bool near(Rgba c, int r, int g, int b, int tol = 12) {
  return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
}

// The test scene: a dark "3D" background, a modal panel with a title, a chunky green play
// button, a slider, a row of icons on a paged list, and a toast.
struct DemoScene : UiWorld {
  void TestBody() override {}
  CanvasGroup* panel = nullptr;
  Button* play = nullptr;
  Image* star = nullptr;
  RectTransform* title = nullptr;
  Slider* slider = nullptr;
  std::vector<RectTransform*> gallery;
  ScrollRect* list = nullptr;
  RectTransform* picture = nullptr;
  RectTransform* rawPicture = nullptr;
  int clicks = 0;

  DemoScene(int w, int h) {
    setWindow(w, h);
    world.display().hasGL = true;
    world.display().headless = false;
    RectTransform* shade = rect("shade", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    shade->gameObject()->addComponent<Image>()->color = Color(0, 0, 0, 0.35f);
    RectTransform* p = box("panel", {0, 60}, {1200, 760});
    auto* pimg = p->gameObject()->getComponent<Image>();
    pimg->shape = Shape::RoundedBox;
    pimg->color = Color(1, 1, 1, 0.92f);
    panel = p->gameObject()->addComponent<CanvasGroup>();
    panel->alpha = 0;

    title = rect("title", {0.5f, 1}, {0.5f, 1}, {0, -90}, {1000, 110}, p->gameObject());
    auto* t = title->gameObject()->addComponent<Text>();
    t->text = "Heft 设置 Settings";
    t->fontSize = 72;
    t->color = Color(0.17f, 0.17f, 0.2f, 1);

    play = button("play", {0, -230}, {420, 150}, &clicks, p->gameObject());
    auto* img = play->gameObject()->getComponent<Image>();
    img->shape = Shape::RoundedBox;
    img->edge = 6;
    colorFromHex("#58C24F", img->color);
    RectTransform* label = rect("label", {0, 0}, {1, 1}, {0, 0}, {0, 0}, play->gameObject());
    auto* lt = label->gameObject()->addComponent<Text>();
    lt->text = "Play";
    lt->fontSize = 44;
    play->addListener([this] { tween::fade(*panel, 0.f, 0.3f).setUnscaled(); });

    RectTransform* track = box("slider", {0, -40}, {800, 24}, p->gameObject());
    auto* trackImg = track->gameObject()->getComponent<Image>();
    trackImg->shape = Shape::RoundedBox;
    trackImg->cornerRadius = 12;
    colorFromHex("#B8BEC6", trackImg->color);
    RectTransform* fill = rect("fill", {0, 0}, {0, 1}, {0, 0}, {0, 0}, track->gameObject());
    fill->gameObject()->addComponent<Image>()->shape = Shape::RoundedBox;
    colorFromHex("#3D8BFD", fill->gameObject()->getComponent<Image>()->color);
    slider = track->gameObject()->addComponent<Slider>();
    slider->fillRect = Ref<RectTransform>(fill);
    slider->setValue(0.5f);

    RectTransform* view = rect("list", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 130}, {1000, 160}, p->gameObject());
    RectTransform* content = rect("content", {0, 0.5f}, {0, 0.5f}, {0, 0}, {3000, 160}, view->gameObject(), {0, 0.5f});
    const Shape icons[] = {Shape::Star, Shape::Coin, Shape::Lock, Shape::Gear, Shape::Home, Shape::Campfire};
    for (int i = 0; i < 6; ++i) {
      RectTransform* r = rect("icon" + std::to_string(i), {(i + 0.5f) / 18.f * 3.f, 0.5f}, {(i + 0.5f) / 18.f * 3.f, 0.5f},
                              {0, 0}, {140, 140}, content->gameObject());
      auto* im = r->gameObject()->addComponent<Image>();
      im->shape = icons[i];
      colorFromHex(i == 0 ? "#FFE066" : "#FFC933", im->color);
      if (i == 0) star = im;
    }
    view->gameObject()->addComponent<RectMask>();
    list = view->gameObject()->addComponent<ScrollRect>();
    list->content = Ref<RectTransform>(content);
    list->pageCount = 3;

    // A gallery of every built-in shape along the top of the screen.
    for (int i = int(Shape::RoundedBox); i <= int(Shape::Campfire); ++i) {
      RectTransform* r = rect(std::string("shape") + shapeName(Shape(i)), {0.5f, 1}, {0.5f, 1},
                              {(float(i) - 7.5f) * 120.f, -70}, {90, 90});
      auto* im = r->gameObject()->addComponent<Image>();
      im->shape = Shape(i);
      im->cornerRadius = 20;
      gallery.push_back(r);
    }

    // A picture from a PNG (red top half, blue bottom half), and the top half of it alone.
    picture = rect("picture", {0, 0}, {0, 0}, {120, 120}, {160, 160});
    picture->gameObject()->addComponent<Image>()->sprite = "pic.png";
    rawPicture = rect("raw", {0, 0}, {0, 0}, {120, 320}, {160, 160});
    auto* raw = rawPicture->gameObject()->addComponent<RawImage>();
    raw->texture = "pic.png";
    raw->uvRect = {0, 0.5f, 1, 0.5f};
    rect("missing", {1, 0}, {1, 0}, {-100, 100}, {50, 50})->gameObject()->addComponent<Image>()->sprite = "nothing.png";

    tween::fade(*panel, 1.f, 0.3f).setUnscaled();
    ui.showToast("再按一次返回键退出程序 Click again to Exit");
  }
};

void clearBackground() {
  glClearColor(0.31f, 0.70f, 0.91f, 1);  // the water blue stands in for the 3D scene
  glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

TEST_P(Screenshot, InterfaceDrawsOverTheSceneAndReactsToTheMouse) {
  // A fresh asset folder with one 4 x 4 picture in it.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("heft_ui_gl_" + std::to_string(getpid()) + (GetParam() ? "_es" : "_core"));
  std::filesystem::create_directories(dir);
  uint8_t png[4 * 4 * 4];
  for (int i = 0; i < 16; ++i) {
    const bool top = i < 8;
    png[i * 4 + 0] = top ? 255 : 0;
    png[i * 4 + 1] = 0;
    png[i * 4 + 2] = top ? 0 : 255;
    png[i * 4 + 3] = 255;
  }
  ASSERT_TRUE(stbi_write_png((dir / "pic.png").string().c_str(), 4, 4, 4, png, 16));
  assets::setRoot(dir);

  LogCapture log;
  DemoScene s(w, h);
  for (int i = 0; i < 30; ++i) {
    clearBackground();
    s.world.tick(kFrame);
  }
  EXPECT_EQ(log.count("nothing.png"), 1) << "a missing picture is reported once, not every frame";
  ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  capture();
  save(std::string(GetParam() ? "ui_screenshot_gles.png" : "ui_screenshot_core.png"));

  const float k = float(h) / 1080.f;  // canvas units to pixels at this size
  const Vec2 c(w * 0.5f, h * 0.5f);
  // The background, darkened by the 35 % shade, where no panel covers it.
  EXPECT_TRUE(near(at({5, 5}), int(79 * 0.65f), int(179 * 0.65f), int(232 * 0.65f))) << at({5, 5}).r;
  // The panel: white at 92 % over the shaded background.
  const Vec2 panelSpot = c + Vec2(-500, -60 - 300) * k + Vec2(0, 0);
  EXPECT_TRUE(near(at(panelSpot), 238, 247, 252, 16)) << at(panelSpot).r << " " << at(panelSpot).g << " " << at(panelSpot).b;
  // Rounded corner: the panel's very corner shows the background.
  const Vec2 corner = c + Vec2(-600 + 3, -(60 + 380) + 3) * k;
  EXPECT_LT(at(corner).r, 120) << "corner is cut round";
  // The play button's face is green; below the face, its darker edge.
  const Vec2 playCentre = s.centreOf(s.play);
  EXPECT_TRUE(near(at(playCentre + Vec2(0, -70 * k)), 0x58, 0xC2, 0x4F, 16));
  EXPECT_TRUE(near(at(playCentre + Vec2(-150 * k, 0)), 0x58, 0xC2, 0x4F, 16));
  const Rgba edge = at(playCentre + Vec2(0, (75 + 3) * k));
  EXPECT_TRUE(near(edge, int(0x58 * 0.72f), int(0xC2 * 0.72f), int(0x4F * 0.72f), 16)) << edge.r << " " << edge.g;
  // White label pixels in the middle of the button.
  int white = 0;
  for (int dx = -60; dx <= 60; ++dx)
    for (int dy = -20; dy <= 20; ++dy)
      if (near(at(playCentre + Vec2(dx, dy) * k), 255, 255, 255, 30)) ++white;
  EXPECT_GT(white, 150) << "the label \"Play\" is drawn";
  // The title has dark glyph pixels, Latin and CJK alike.
  int dark = 0;
  const Rect tr = s.title->windowRect();
  for (int x = int(tr.min.x); x < int(tr.max().x); x += 2)
    for (int y = int(tr.min.y); y < int(tr.max().y); y += 2)
      if (at({float(x), float(y)}).r < 90) ++dark;
  EXPECT_GT(dark, 300);
  // The star icon: yellow in its middle, panel white in its rectangle's corner.
  const Rect sr = s.star->gameObject()->getComponent<RectTransform>()->windowRect();
  EXPECT_TRUE(near(at(sr.center()), 0xFF, 0xE0, 0x66, 20));
  EXPECT_GT(at(sr.min + Vec2(2, 2)).b, 200) << "outside the star's points";
  // The slider's fill is blue on its left half, the track grey on its right.
  const Rect slr = s.slider->gameObject()->getComponent<RectTransform>()->windowRect();
  EXPECT_TRUE(near(at({slr.min.x + slr.size.x * 0.25f, slr.center().y}), 0x3D, 0x8B, 0xFD, 16));
  EXPECT_TRUE(near(at({slr.min.x + slr.size.x * 0.75f, slr.center().y}), 0xB8, 0xBE, 0xC6, 16));
  // The toast: a dark box near the bottom.
  const Rect toast = s.ui.toastRect()->windowRect();
  EXPECT_GT(toast.min.y, h * 0.7f);
  EXPECT_LT(at({toast.min.x + 20 * k, toast.center().y}).r, 60);

  // Each shape of the gallery covers part of its square, not all of it (the rounded box nearly).
  for (RectTransform* r : s.gallery) {
    const Rect b = r->windowRect();
    int lit = 0, all = 0;
    for (int x = int(b.min.x); x < int(b.max().x); ++x)
      for (int y = int(b.min.y); y < int(b.max().y); ++y, ++all)
        if (at({float(x), float(y)}).r > 200) ++lit;
    const float f = float(lit) / float(all);
    EXPECT_GT(f, 0.1f) << r->gameObject()->name();
    EXPECT_LT(f, r->gameObject()->name() == "shaperoundedBox" ? 0.99f : 0.85f) << r->gameObject()->name();
  }

  // The picture keeps its rows the right way up; the raw image shows only its top half.
  const Rect pic = s.picture->windowRect(), rawr = s.rawPicture->windowRect();
  EXPECT_TRUE(near(at(pic.center() - Vec2(0, pic.size.y * 0.3f)), 255, 0, 0, 40)) << "red on top";
  EXPECT_TRUE(near(at(pic.center() + Vec2(0, pic.size.y * 0.3f)), 0, 0, 255, 40)) << "blue below";
  EXPECT_TRUE(near(at(rawr.center() + Vec2(0, rawr.size.y * 0.3f)), 255, 0, 0, 40)) << "the upper half only";

  // Swipe the icon list one page to the left with the mouse: the star leaves the viewport.
  const Vec2 starAt = sr.center();
  s.world.input().pointerDown(0, starAt);
  for (int i = 1; i <= 8; ++i) {
    s.world.input().pointerMove(0, starAt - Vec2(40.f * float(i) * k, 0));
    clearBackground();
    s.world.tick(kFrame);
  }
  s.world.input().pointerUp(0, starAt - Vec2(320 * k, 0));
  for (int i = 0; i < 60; ++i) {
    clearBackground();
    s.world.tick(kFrame);
  }
  EXPECT_NEAR(s.list->normalizedPosition(), 0.5f, 1e-4f);
  capture();
  // Page 2 begins with the lock icon, now where the star was (their yellows differ).
  EXPECT_TRUE(near(at(starAt), 0xFF, 0xC9, 0x33, 12)) << "the lock, not the star (#FFE066)";
  EXPECT_NEAR(s.star->gameObject()->getComponent<RectTransform>()->windowRect().center().x, starAt.x - 1000 * k, 0.5f);

  // Drag the slider's value down to a quarter with the mouse: the fill shrinks with it.
  const Vec2 from{slr.min.x + slr.size.x * 0.5f, slr.center().y}, to{slr.min.x + slr.size.x * 0.25f, slr.center().y};
  s.world.input().pointerDown(0, from);
  clearBackground();
  s.world.tick(kFrame);
  s.world.input().pointerMove(0, to);
  clearBackground();
  s.world.tick(kFrame);
  s.world.input().pointerUp(0, to);
  clearBackground();
  s.world.tick(kFrame);
  EXPECT_NEAR(s.slider->value(), 0.25f, 0.01f);
  capture();
  EXPECT_TRUE(near(at({slr.min.x + slr.size.x * 0.4f, slr.center().y}), 0xB8, 0xBE, 0xC6, 16)) << "track grey";
  EXPECT_TRUE(near(at({slr.min.x + slr.size.x * 0.1f, slr.center().y}), 0x3D, 0x8B, 0xFD, 16)) << "fill blue";

  // Click the play button with the mouse: the panel fades out on real time.
  s.world.time().timeScale = 0;
  s.world.input().pointerDown(0, playCentre);
  clearBackground();
  s.world.tick(kFrame);
  capture();
  // Pressed: darker, scaled to 0.95 and dropped onto its edge, so its old top is panel white.
  EXPECT_TRUE(near(at(playCentre + Vec2(-150 * k, 0)), 0x58 * 0.85f, 0xC2 * 0.85f, 0x4F * 0.85f, 16));
  EXPECT_TRUE(near(at(playCentre + Vec2(0, -70 * k)), 238, 247, 252, 16)) << "the face moved down";
  // The list's mask: the lock icon beyond the viewport's right end is not drawn.
  EXPECT_TRUE(near(at(c + Vec2(750, -190) * k), int(79 * 0.65f), int(179 * 0.65f), int(232 * 0.65f))) << "clipped";
  s.world.input().pointerUp(0, playCentre);
  for (int i = 0; i < 30; ++i) {
    clearBackground();
    s.world.tick(kFrame);
  }
  EXPECT_EQ(s.clicks, 1);
  capture();
  EXPECT_TRUE(near(at(panelSpot), int(79 * 0.65f), int(179 * 0.65f), int(232 * 0.65f))) << "the panel is gone";
  s.ui.releaseGraphics();
  std::filesystem::remove_all(dir);
}

// A panel over the whole screen is kept in a layer while it does not change: the picture is the
// one drawn afresh (the 3D frame below still shows through, changes of the interface show at once).
TEST_P(Screenshot, AKeptInterfaceLayerLooksLikeTheInterfaceDrawnAfresh) {
  DemoScene s(w, h);
  auto frame = [&](float r, bool kept) {
    s.ui.setLayerKept(kept);
    glClearColor(r, 0.70f, 0.91f, 1);  // the "3D frame" below changes from frame to frame
    glClear(GL_COLOR_BUFFER_BIT);
    s.world.tick(kFrame);
    capture();
    return pixels;
  };
  auto differing = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.size() && i < b.size(); i += 4)
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(a[i + c]) - int(b[i + c])) > 3) {
          ++n;
          break;
        }
    return double(n) / double(a.size() / 4);
  };
  for (int i = 0; i < 40; ++i) frame(0.31f, true);  // the panel has faded in, the toast is up
  ASSERT_TRUE(s.ui.drewKeptLayer()) << "a full-screen shade and a large panel are worth a layer";
  for (float r : {0.1f, 0.6f}) {
    SCOPED_TRACE(r);
    const std::vector<uint8_t> kept = frame(r, true);
    EXPECT_TRUE(s.ui.drewKeptLayer());
    const std::vector<uint8_t> fresh = frame(r, false);
    EXPECT_FALSE(s.ui.drewKeptLayer());
    EXPECT_LT(differing(kept, fresh), 0.001) << "kept layer over a changed 3D frame";
  }
  const std::vector<uint8_t> before = frame(0.31f, true);
  s.title->gameObject()->getComponent<Text>()->text = "Changed title";
  s.play->gameObject()->getComponent<Image>()->color = Color(0.9f, 0.2f, 0.2f, 1);
  const std::vector<uint8_t> kept = frame(0.31f, true);
  EXPECT_GT(differing(before, kept), 0.002) << "a changed interface is drawn again, not the old layer";
  EXPECT_LT(differing(kept, frame(0.31f, false)), 0.001);
  s.ui.releaseGraphics();
}

// Pictures one pixel wide or high (the backdrop shades) are drawn as colour-only quads between
// their pixel centres; what shows must be what the filtered texture would show: the right way up,
// held at both ends, straight runs merged without bending the colours.
TEST_P(Screenshot, GradientPicturesShowWhatTheFilteredTextureWould) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("heft_ui_ramp_" + std::to_string(getpid()) + (GetParam() ? "_es" : "_core"));
  std::filesystem::create_directories(dir);
  // Down: six unlike rows (every pixel a corner). Across: a straight red-to-blue run, then a bend.
  const uint8_t down[6][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                              {255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 0, 255}};
  uint8_t across[12][4];
  for (int i = 0; i < 12; ++i) {
    const int k = std::min(i, 8);
    across[i][0] = uint8_t(255 - k * 255 / 8);
    across[i][1] = uint8_t(i > 8 ? 200 : 0);
    across[i][2] = uint8_t(k * 255 / 8);
    across[i][3] = 255;
  }
  ASSERT_TRUE(stbi_write_png((dir / "down.png").string().c_str(), 1, 6, 4, down, 4));
  ASSERT_TRUE(stbi_write_png((dir / "across.png").string().c_str(), 12, 1, 4, across, 48));
  assets::setRoot(dir);

  struct : UiWorld {
    void TestBody() override {}
  } ui;
  ui.setWindow(w, h);
  ui.world.display().hasGL = true;
  ui.world.display().headless = false;
  RectTransform* tall = ui.rect("tall", {0, 0}, {0, 0}, {200, 540}, {120, 720});
  tall->gameObject()->addComponent<Image>()->sprite = "down.png";
  RectTransform* wide = ui.rect("wide", {0, 0}, {0, 0}, {1000, 200}, {1200, 120});
  wide->gameObject()->addComponent<Image>()->sprite = "across.png";
  for (int i = 0; i < 3; ++i) {
    clearBackground();
    ui.world.tick(kFrame);
  }
  ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  capture();

  // What a bilinear lookup of `n` pixels gives at `t` (0..1 along the picture), clamped at the ends.
  auto expected = [](const uint8_t (*px)[4], int n, float t, int channel) {
    const float u = std::clamp(t * float(n) - 0.5f, 0.f, float(n - 1));
    const int i = std::min(int(u), n - 2);
    const float f = u - float(i);
    return float(px[i][channel]) * (1 - f) + float(px[i + 1][channel]) * f;
  };
  ui.ui.layoutNow();
  struct Case {
    RectTransform* r;
    const uint8_t (*px)[4];
    int n;
    bool vertical;
  };
  for (const Case& c : {Case{tall, down, 6, true}, Case{wide, across, 12, false}}) {
    const Rect b = c.r->windowRect();
    const float length = c.vertical ? b.size.y : b.size.x;
    for (int k = 1; k < 60; ++k) {
      const float along = length * float(k) / 60.f;
      const float t = (std::floor(along) + 0.5f) / length;
      const Vec2 p = c.vertical ? Vec2(b.center().x, b.min.y + std::floor(along)) : Vec2(b.min.x + std::floor(along), b.center().y);
      const Rgba got = at(p);
      const int rgb[3] = {got.r, got.g, got.b};
      for (int ch = 0; ch < 3; ++ch)
        EXPECT_NEAR(rgb[ch], expected(c.px, c.n, t, ch), 4.0) << c.r->gameObject()->name() << " at " << k << "/60, channel " << ch;
    }
  }
  ui.ui.releaseGraphics();
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Gl, Screenshot, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gles30" : "Core33"; });
