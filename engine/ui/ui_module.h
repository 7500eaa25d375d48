#pragma once
// UiModule: lays out every canvas, routes pointers to controls, keeps the toast layer and draws
// the interface over the 3D scene (when there is a GL context).
//
// Frame points: beginFrame (after the platform gathered input; add this module after the one that
// does) lays out when a pointer went down or up (or after a scene or canvas change) and delivers
// pointer events; render (after the renderer drew the 3D cameras) lays out with this frame's changes and
// draws. A frame without pointer news is laid out once. Layout uses world.display()'s size, or the
// 1920 x 1080 reference when it is zero (headless).
//
// Pointer routing: the topmost graphic under a pointer that catches pointers (raycastTarget, and no
// group above with blocksPointer off) is hit; its nearest object (itself or an ancestor) with a
// press handler gets down and up, and click if the pointer goes up over that same object; the
// nearest with a drag handler gets drags once the pointer moved past the drag threshold (at once
// for sliders). When a drag of another object starts, the pressed object gets up and no click.
// A control that is not interactable still catches the pointer (what lies below gets nothing).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/core/ref.h"
#include "engine/ui/font.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"

namespace heft {

class World;
class GameObject;
class Canvas;
class Graphic;
class Selectable;
class CanvasGroup;
class Text;
class UiRenderer;

class UiModule final : public Module {
 public:
  /// The world's interface module, added on first use.
  static UiModule& of(World& world);
  explicit UiModule(World& world);
  ~UiModule() override;

  // --- frame ---------------------------------------------------------------------------------
  void beginFrame(World&) override;
  void render(World&) override;
  void sceneUnloading(World&) override;

  // --- layout and hit testing -----------------------------------------------------------------
  /// Lays out every canvas now (tests, and code that needs rectangles before the next frame).
  void layoutNow();
  /// The window size layout works with, in pixels.
  Vec2 windowSize() const;
  /// The object of the topmost pointer-catching graphic under a window point, or nullptr.
  GameObject* raycast(Vec2 windowPos) const;
  /// Pointer movement (window pixels) that starts a drag: 10 reference pixels at this size.
  float dragThreshold() const;

  /// One graphic to draw, in draw order (later ones on top).
  struct DrawItem {
    const Graphic* graphic = nullptr;
    glm::mat3 toScreen{1};
    Rect rect;
    /// Colour times tint times group alpha.
    Color color;
    /// No group above lets pointers pass.
    bool blocks = true;
    /// Screen area (pixels, y up) the item is clipped to by masks above it.
    Rect clip;
    /// The graphic's handle: hit tests in the next frame skip graphics destroyed since.
    Handle handle;
  };
  /// What the last layout found to draw.
  const std::vector<DrawItem>& drawList() const { return draw_; }
  /// Lays out for this frame's drawing now and appends the window pixels (y up) the interface
  /// will paint fully opaque (see opaque_cover.h); this frame's render() then draws that layout.
  void opaqueCover(std::vector<Rect>& out);

  // --- text -----------------------------------------------------------------------------------
  /// The fonts (opened on first use).
  FontLibrary& fonts();

  // --- toasts ---------------------------------------------------------------------------------
  /// Android's long toast length, in seconds.
  static constexpr float kToastLong = 3.5f;
  /// Shows a short message at the bottom of the screen for `seconds` of real time (replacing one
  /// that is showing).
  void showToast(const std::string& text, float seconds = kToastLong);
  bool toastVisible() const;
  const std::string& toastText() const { return toastText_; }
  /// The toast's rectangle (for tests); nullptr before the first toast.
  RectTransform* toastRect() const;

  // --- hooks ----------------------------------------------------------------------------------
  /// Called on every click of an interactable button (the game plays its click sound here).
  void setClickSound(std::function<void()> f) { clickSound_ = std::move(f); }
  void notifyClick() {
    if (clickSound_) clickSound_();
  }
  /// Called with the button a pointer clicks, before its calls run (recorders of what a player
  /// does; clicks fired by code are not reported).
  void setPointerClickObserver(std::function<void(GameObject&)> f) { pointerClickObserver_ = std::move(f); }
  void notifyPointerClick(GameObject& button) {
    if (pointerClickObserver_) pointerClickObserver_(button);
  }
  /// Frees GL objects now (call while the context is current, before it goes).
  void releaseGraphics();
  /// Screen-filling interfaces are kept in a layer of their own while they do not change (on by
  /// default; tests switch it off to compare).
  void setLayerKept(bool on);
  /// True when the last frame laid the kept layer over the 3D frame instead of drawing afresh.
  bool drewKeptLayer() const;

  // --- registration (called by components) ----------------------------------------------------
  void addCanvas(Canvas& c);
  void removeCanvas(Canvas& c);
  void addSelectable(Selectable& s);
  void removeSelectable(Selectable& s);

 private:
  struct PointerState;
  void layout();
  void layoutChildren(GameObject& parent, const glm::mat3& toScreen, const Rect& rect, float alpha, bool blocks,
                      const Rect& clip);
  void routePointers();
  void updateToast(float dt);
  GameObject* handlerObject(GameObject* from, bool drag) const;
  void send(GameObject* target, bool drag, void (*call)(PointerHandler&, const PointerEvent&), const PointerEvent& e);

  World& world_;
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> sorted_;
  std::vector<Selectable*> selectables_;
  std::vector<DrawItem> draw_;
  std::vector<PointerState> pointers_;
  std::vector<Ref<Component>> scratch_;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<UiRenderer> renderer_;
  uint64_t renderers_ = 0;  // renderers made so far
  std::function<void()> clickSound_;
  std::function<void(GameObject&)> pointerClickObserver_;
  int windowHeight_ = 1080;
  bool laidOut_ = false;
  uint64_t coverFrame_ = 0;  // frame count + 1 of the frame whose drawing was laid out early
  bool keepLayer_ = true;  // draw_ matches the scene (false after a scene or canvas change)

  Ref<GameObject> toastRoot_;
  Ref<RectTransform> toastBox_;
  Ref<CanvasGroup> toastGroup_;
  Ref<Text> toastLabel_;
  std::string toastText_;
  float toastLeft_ = 0, toastLength_ = 0;
};

}  // namespace heft
