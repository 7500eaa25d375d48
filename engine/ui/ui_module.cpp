/*
 * Turns the canvas hierarchy into a flat list of draw items, then uses that list both for hit
 * tests and for drawing. beginFrame lays out when needed and sends pointer events; render lays out
 * again, unless opaqueCover already did so for this frame, and hands the list to the renderer.
 * List order is paint order, so hit tests walk it backwards. Items hold raw graphic pointers,
 * which makes their handles the test of whether an item may still be used between layouts.
 */
#include "engine/ui/ui_module.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/exact_type.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/opaque_cover.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_renderer.h"

namespace heft {

namespace {

// Stands in for the window size when the display has none; its height is also the base for scaling
// the drag threshold.
constexpr Vec2 kReference{1920, 1080};
// The graphic a component is, without a dynamic_cast (every graphic type is final).
Graphic* asGraphic(Component& c) {
  // The static_cast relies on each of these exact types deriving from Graphic.
  if (isExactly<Image>(c) || isExactly<Text>(c) || isExactly<RawImage>(c)) return static_cast<Graphic*>(&c);
  return nullptr;
}

// Reaches from -1e9 to 1e9 on both axes, so intersecting it with a mask gives the mask. The
// renderer recognises it by its far negative min.x and then leaves the scissor off.
constexpr Rect kNoClip{{-1e9f, -1e9f}, {2e9f, 2e9f}};

// Bounds on screen of a rectangle placed by a matrix.
Rect screenBounds(const glm::mat3& m, const Rect& r) {
  // Starts inside out so the first corner sets both limits. All four corners are needed because
  // the matrix may rotate; a rotated mask therefore clips to its upright bounding box.
  Vec2 lo(1e30f), hi(-1e30f);
  const Vec2 corners[4] = {r.min, {r.max().x, r.min.y}, r.max(), {r.min.x, r.max().y}};
  for (Vec2 c : corners) {
    const glm::vec3 p = m * glm::vec3(c, 1.f);
    lo = glm::min(lo, Vec2(p));
    hi = glm::max(hi, Vec2(p));
  }
  return {lo, hi - lo};
}

Rect intersect(const Rect& a, const Rect& b) {
  const Vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max(), b.max());
  // Rectangles that do not meet give size zero, not a negative one: 0..10 and 20..30 give lo 20,
  // hi 10, size 0.
  return {lo, glm::max(hi - lo, Vec2(0))};
}

Color times(const Color& a, const Color& b, float alpha) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}

glm::mat3 translate2(Vec2 t) {
  glm::mat3 m(1);
  // glm matrices are indexed by column, so the third column holds the translation.
  m[2] = glm::vec3(t, 1);
  return m;
}

}  // namespace

// One pointer's gesture from down to up. The press and drag targets are chosen at the press and
// kept while the pointer moves, even once it has left them.
struct UiModule::PointerState {
  int id = 0;
  bool active = false;
  Ref<GameObject> press;
  Ref<GameObject> drag;
  bool dragging = false;
  bool eligibleForClick = false;
  Vec2 pressPosition{0, 0};
  Vec2 last{0, 0};
};

UiModule& UiModule::of(World& world) {
  if (auto* m = world.module<UiModule>()) return *m;
  return world.addModule<UiModule>(world);
}

UiModule::UiModule(World& world) : world_(world) {
  // Interface code starts tweens from click handlers inside a frame, when adding a module would
  // be too late: make sure the tween service is there from the start.
  TweenModule::of(world);
  draw_.reserve(256);
  pointers_.reserve(8);
  scratch_.reserve(8);
}

UiModule::~UiModule() = default;

FontLibrary& UiModule::fonts() {
  if (!fonts_) fonts_ = std::make_unique<FontLibrary>();
  return *fonts_;
}

// The next render makes a new renderer with a new id, which makes the textures cached in graphics
// count as stale.
void UiModule::releaseGraphics() { renderer_.reset(); }

void UiModule::setLayerKept(bool on) {
  // Remembered here as well because the renderer may not exist yet; render passes it on when it
  // makes one.
  keepLayer_ = on;
  if (renderer_) renderer_->cacheLayer = on;
}

bool UiModule::drewKeptLayer() const { return renderer_ && renderer_->drewLayer(); }

// --- registration ---------------------------------------------------------------------------------

void UiModule::addCanvas(Canvas& c) {
  if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}
void UiModule::removeCanvas(Canvas& c) {
  std::erase(canvases_, &c);
  // Makes the next beginFrame lay out before it hit-tests, so the removed canvas's items are gone
  // from the list.
  laidOut_ = false;
}
void UiModule::addSelectable(Selectable& s) {
  if (std::find(selectables_.begin(), selectables_.end(), &s) == selectables_.end()) selectables_.push_back(&s);
}
void UiModule::removeSelectable(Selectable& s) { std::erase(selectables_, &s); }

// --- layout ---------------------------------------------------------------------------------------

Vec2 UiModule::windowSize() const {
  const Display& d = world_.display();
  if (d.width > 0 && d.height > 0) return {float(d.width), float(d.height)};
  return kReference;
}

// Scales with window height: 10 pixels at 1080, 20 at 2160.
float UiModule::dragThreshold() const { return 10.f * windowSize().y / kReference.y; }

void UiModule::layoutNow() { layout(); }

void UiModule::layout() {
  // Must come before the list is built, since the items copy each graphic's colour and tint.
  for (Selectable* s : selectables_) s->refreshLook();
  draw_.clear();
  laidOut_ = true;
  const Vec2 win = windowSize();
  windowHeight_ = int(win.y);
  // By sort order, keeping creation order among equals. An insertion sort: there are a handful of
  // canvases, and std::stable_sort would take a temporary buffer every frame.
  sorted_.assign(canvases_.begin(), canvases_.end());
  // The strict comparison stops at an equal order, so orders 1, 0, 1 become 0, 1, 1 with the two
  // 1s still in the order they were added.
  for (size_t i = 1; i < sorted_.size(); ++i)
    for (size_t j = i; j > 0 && sorted_[j]->sortOrder < sorted_[j - 1]->sortOrder; --j) std::swap(sorted_[j], sorted_[j - 1]);
  for (Canvas* c : sorted_) {
    GameObject& g = *c->gameObject();
    if (g.isDestroyed() || !g.activeInHierarchy()) continue;
    const float s = c->scaleFor(win);
    // The canvas origin is the window's centre. In a 1920 x 1080 window at scale 2 the canvas
    // measures 960 x 540, and its corner (-480, -270) lands on pixel (0, 0).
    glm::mat3 m = translate2(win * 0.5f);
    m[0][0] = s;
    m[1][1] = s;
    const Vec2 size = win / s;
    const Rect rect{-size * 0.5f, size};
    float alpha = 1;
    bool blocks = true;
    if (auto* rt = g.getComponent<RectTransform>()) {
      rt->rect_ = rect;
      rt->toScreen_ = m;
      rt->windowHeight_ = windowHeight_;
      // A root canvas always fills the window, so a sizeDelta set by other code is overwritten
      // here.
      rt->sizeDelta = size;
      rt->laidOut_ = true;
    }
    if (auto* group = g.getComponent<CanvasGroup>()) {
      alpha = group->alpha;
      blocks = group->blocksPointer;
    }
    // The canvas's own graphics are added before its children's and so lie beneath them.
    for (const auto& comp : g.components())
      if (Graphic* gr = asGraphic(*comp); gr && !gr->isDestroyed())
        draw_.push_back({gr, m, rect, times(gr->color, gr->tint(), alpha), blocks, kNoClip, gr->handle()});
    layoutChildren(g, m, rect, alpha, blocks, kNoClip);
  }
}

// Walks depth first and adds an object's graphics before its children's, so children paint over
// their parent and later siblings over earlier ones. Matrix, alpha, blocking and clip are handed
// down by value of the parent's result.
void UiModule::layoutChildren(GameObject& parent, const glm::mat3& parentToScreen, const Rect& parentRect,
                              float parentAlpha, bool parentBlocks, const Rect& parentClip) {
  for (size_t i = 0; i < parent.childCount(); ++i) {
    GameObject& g = *parent.child(i);
    if (g.isDestroyed() || !g.activeInHierarchy()) continue;
    RectTransform* rt = nullptr;
    CanvasGroup* group = nullptr;
    bool mask = false, canvas = false;
    for (const auto& comp : g.components()) {
      if (comp->isDestroyed()) continue;
      if (isExactly<Canvas>(*comp)) canvas = true;
      if (isExactly<RectTransform>(*comp)) rt = static_cast<RectTransform*>(comp.get());
      else if (isExactly<CanvasGroup>(*comp)) group = static_cast<CanvasGroup*>(comp.get());
      else if (isExactly<RectMask>(*comp)) mask = true;
    }
    if (canvas) continue;  // a canvas inside another is laid out (and drawn) as a root of its own
    Transform& tr = *g.transform();
    const Vec3 local = tr.localPosition();
    Rect rect;
    Vec2 pivotPos(local.x, local.y);
    float pressScale = 1;
    Vec2 pressOffset(0);
    if (rt) {
      // Code (or a tween) moved localPosition since the last layout: anchoredPosition follows.
      if (rt->laidOut_ && pivotPos != rt->writtenLocal_) rt->anchoredPosition = pivotPos - rt->anchorOffset_;
      // Example on x: in a parent from -200 to 200, anchors 0 and 1 give amin -200 and amax 200;
      // with sizeDelta -20 the width is 380, and pivot 0.5 puts anchorOffset_ at 0.
      const Vec2 amin = parentRect.min + rt->anchorMin * parentRect.size;
      const Vec2 amax = parentRect.min + rt->anchorMax * parentRect.size;
      const Vec2 size = amax - amin + rt->sizeDelta;
      rt->anchorOffset_ = amin + (amax - amin) * rt->pivot;
      pivotPos = rt->anchorOffset_ + rt->anchoredPosition;
      if (pivotPos.x != local.x || pivotPos.y != local.y) tr.setLocalPosition({pivotPos, local.z});
      // Remembered so that the next layout can tell a position written here from one set by other
      // code.
      rt->writtenLocal_ = pivotPos;
      // Measured from the pivot, which sits at (0, 0), so rotation and scale turn about it: width
      // 380 with pivot 0.5 starts at -190.
      rect = {-rt->pivot * size, size};
      pressScale = rt->pressScale_;
      pressOffset = rt->pressOffset_;
    } else {
      // No rectangle of its own: it spans its parent's.
      rect = {parentRect.min - pivotPos, parentRect.size};
    }
    const Quat& q = tr.localRotation();
    // Only x and y of the turned axes are kept, so a turn out of the plane narrows the rectangle:
    // 60 degrees about y halves its width.
    const Vec3 ax = q * Vec3(1, 0, 0), ay = q * Vec3(0, 1, 0);
    const Vec3 sc = tr.localScale() * pressScale;
    glm::mat3 m(1);
    m[0] = glm::vec3(Vec2(ax) * sc.x, 0);
    m[1] = glm::vec3(Vec2(ay) * sc.y, 0);
    // The press offset goes into the matrix only. In localPosition it would look like a move by
    // other code and shift anchoredPosition for good.
    m[2] = glm::vec3(pivotPos + pressOffset, 1);
    m = parentToScreen * m;
    if (rt) {
      rt->rect_ = rect;
      rt->toScreen_ = m;
      rt->windowHeight_ = windowHeight_;
      rt->laidOut_ = true;
    }
    float alpha = parentAlpha;
    bool blocks = parentBlocks;
    if (group) {
      // Nested groups multiply: 0.5 inside 0.5 shows at 0.25.
      alpha *= glm::clamp(group->alpha, 0.f, 1.f);
      // Once a group above lets pointers pass, no group below can catch them again.
      blocks = blocks && group->blocksPointer;
    }
    for (const auto& comp : g.components()) {
      Graphic* gr = asGraphic(*comp);
      if (!gr || gr->isDestroyed()) continue;
      // The renderer draws from lastLayout(), so the glyphs must be placed here, in canvas units
      // before any scaling.
      if (gr->kind() == Graphic::Kind::Text) static_cast<Text*>(gr)->layout(fonts(), rect.size);
      draw_.push_back({gr, m, rect, times(gr->color, gr->tint(), alpha), blocks, parentClip, gr->handle()});
    }
    // A mask clips its descendants only; the object's own graphics above were added with the
    // parent's clip.
    layoutChildren(g, m, rect, alpha, blocks, mask ? intersect(parentClip, screenBounds(m, rect)) : parentClip);
  }
}

GameObject* UiModule::raycast(Vec2 windowPos) const {
  // Pointer y runs down from the top and layout y runs up: at height 1080, y 100 becomes 980.
  const glm::vec3 screen(windowPos.x, float(windowHeight_) - windowPos.y, 1.f);
  for (auto it = draw_.rbegin(); it != draw_.rend(); ++it) {
    if (!HandleTable::resolve(it->handle)) continue;  // destroyed since it was laid out
    // Read only after the handle has resolved, as the pointer may otherwise lead to a destroyed
    // graphic.
    const Graphic* g = it->graphic;
    if (!it->blocks || !g->raycastTarget || g->isDestroyed() || !it->clip.contains(Vec2(screen))) continue;
    const float det = glm::determinant(it->toScreen);
    if (std::abs(det) < 1e-12f) continue;  // scaled to nothing
    // The point is taken back into the graphic's own space, so rotated rectangles are tested
    // exactly. Only the rectangle counts: the empty corners around a circle are hit too.
    const glm::vec3 local = glm::inverse(it->toScreen) * screen;
    if (it->rect.contains({local.x, local.y})) return g->gameObject();
  }
  return nullptr;
}

// --- pointers -------------------------------------------------------------------------------------

GameObject* UiModule::handlerObject(GameObject* from, bool drag) const {
  // Press and drag targets are looked up separately, so a press inside a draggable area can go to
  // an inner control while the drag goes to an ancestor.
  for (GameObject* g = from; g; g = g->parent()) {
    for (const auto& c : g->components()) {
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (h && !c->isDestroyed() && c->isActiveAndEnabled() && (drag ? h->handlesDrag() : h->handlesPress())) return g;
    }
    // Checked after the canvas object's own components, so a handler there still counts but
    // nothing above it does.
    if (g->getComponent<Canvas>()) break;
  }
  return nullptr;
}

void UiModule::send(GameObject* target, bool drag, void (*call)(PointerHandler&, const PointerEvent&),
                    const PointerEvent& e) {
  if (!target || target->isDestroyed()) return;
  // Collect first: a handler may destroy or add components.
  scratch_.clear();
  for (const auto& c : target->components()) {
    auto* h = dynamic_cast<PointerHandler*>(c.get());
    if (h && (drag ? h->handlesDrag() : h->handlesPress())) scratch_.emplace_back(c.get());
  }
  const size_t n = scratch_.size();
  for (size_t i = 0; i < n && i < scratch_.size(); ++i) {
    // Resolved again for each call, because an earlier handler may have destroyed or disabled this
    // component.
    Component* c = scratch_[i].get();
    if (!c || !c->isActiveAndEnabled()) continue;
    call(*dynamic_cast<PointerHandler*>(c), e);
  }
}

// Handles each pointer's down, drag start, move and up in that order, so a tap that begins and
// ends within one frame still gets its down, up and click.
void UiModule::routePointers() {
  const std::vector<Pointer>& input = world_.input().pointers();
  // Input reports window units; layout works in drawable pixels (more of them on high-DPI screens).
  const float pixelScale = world_.display().pixelScale > 0 ? world_.display().pixelScale : 1.f;
  for (const Pointer& input_pointer : input) {
    Pointer p = input_pointer;
    p.position *= pixelScale;
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const PointerState& s) { return s.id == p.id; });
    if (p.down) {
      if (it == pointers_.end()) {
        pointers_.push_back({});
        it = pointers_.end() - 1;
      }
      PointerState& s = *it;
      // A new press starts from a clean state, even if one with the same id was left over.
      s = PointerState{};
      s.id = p.id;
      s.active = true;
      s.pressPosition = s.last = p.position;
      GameObject* hit = raycast(p.position);
      s.press = Ref<GameObject>(handlerObject(hit, false));
      s.drag = Ref<GameObject>(handlerObject(hit, true));
      s.eligibleForClick = bool(s.press);
      const PointerEvent e{p.id, p.position, p.position, {0, 0}};
      send(s.press.get(), false, [](PointerHandler& h, const PointerEvent& ev) { h.onPointerDown(ev); }, e);
      if (GameObject* d = s.drag.get()) {
        // One component that drags at once is enough to begin the drag on the press itself,
        // without waiting for the threshold.
        for (const auto& c : d->components())
          if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->handlesDrag() && h->dragsAtOnce()) s.dragging = true;
        if (s.dragging) send(d, true, [](PointerHandler& h, const PointerEvent& ev) { h.onBeginDrag(ev); }, e);
      }
      // Looked up again once handlers have run. If one unloaded the scene, the entry is still
      // there but inactive, and the check below skips it.
      it = std::find_if(pointers_.begin(), pointers_.end(), [&](const PointerState& st) { return st.id == p.id; });
    }
    if (it == pointers_.end() || !it->active) continue;
    PointerState& s = *it;
    const PointerEvent e{p.id, p.position, s.pressPosition, p.position - s.last};
    // Measured from where the press began, not from the last frame, so slow movement adds up: an
    // offset of (6, 8) has length 10 and just starts a drag at height 1080.
    if (!s.dragging && s.drag && glm::length(p.position - s.pressPosition) >= dragThreshold()) {
      s.dragging = true;
      const Ref<GameObject> drag = s.drag;
      send(drag.get(), true, [](PointerHandler& h, const PointerEvent& ev) { h.onBeginDrag(ev); }, e);
      if (s.press && s.press.get() != drag.get()) {
        // The drag takes the pointer over: the pressed control lets go without a click.
        send(s.press.get(), false, [](PointerHandler& h, const PointerEvent& ev) { h.onPointerUp(ev); }, e);
        // Cleared so that the release does not send a second up. An object that handles both press
        // and drag skips this and can still be clicked.
        s.press = nullptr;
        s.eligibleForClick = false;
      }
    }
    if (s.dragging && p.position != s.last)
      send(s.drag.get(), true, [](PointerHandler& h, const PointerEvent& ev) { h.onDrag(ev); }, e);
    s.last = p.position;
    if (p.up) {
      // Copied, with the state already marked inactive, before handlers run that may change it.
      const Ref<GameObject> press = s.press, drag = s.drag;
      const bool click = s.eligibleForClick, dragging = s.dragging;
      s.active = false;
      send(press.get(), false, [](PointerHandler& h, const PointerEvent& ev) { h.onPointerUp(ev); }, e);
      // The release is hit-tested afresh and climbs to its handler, so pressing one child of a
      // button and releasing on another still clicks.
      if (click && press && handlerObject(raycast(p.position), false) == press.get())
        send(press.get(), false, [](PointerHandler& h, const PointerEvent& ev) { h.onPointerClick(ev); }, e);
      if (dragging) send(drag.get(), true, [](PointerHandler& h, const PointerEvent& ev) { h.onEndDrag(ev); }, e);
    }
  }
  // Finished gestures are removed only here, after the loop, so no reference into the vector is
  // lost while handlers run.
  std::erase_if(pointers_, [](const PointerState& s) { return !s.active; });
}

// --- frame ----------------------------------------------------------------------------------------

void UiModule::beginFrame(World& world) {
  updateToast(world.time().unscaledDeltaTime);
  // A press or release is hit-tested against a fresh layout (a control changed since the last
  // drawing is hit as it is now); other frames need none: render lays out once for drawing.
  bool pressOrRelease = false;
  for (const Pointer& p : world.input().pointers()) pressOrRelease = pressOrRelease || p.down || p.up;
  // routePointers hit-tests against this list, so the layout has to come first.
  if (!laidOut_ || pressOrRelease) layout();
  routePointers();
}

void UiModule::opaqueCover(std::vector<Rect>& out) {
  layout();
  // The count is stored plus one so that the initial 0 matches no frame, not even frame 0.
  coverFrame_ = world_.time().frameCount + 1;
  const Display& d = world_.display();
  heft::opaqueCover(draw_, d.width, d.height, out);
}

void UiModule::render(World& world) {
  // The renderer may have asked for the cover in this frame's render phase: draw that layout.
  if (coverFrame_ != world.time().frameCount + 1) layout();
  const Display& d = world.display();
  // Without a GL context the layout above has still run, so rectangles stay current.
  if (!d.hasGL || d.width <= 0 || d.height <= 0) return;
  if (!renderer_) {
    // Each renderer gets a fresh id, starting at 1, which graphics compare with the one in their
    // texture cache.
    renderer_ = std::make_unique<UiRenderer>(++renderers_);
    renderer_->cacheLayer = keepLayer_;
  }
  renderer_->draw(draw_, fonts(), d.width, d.height);
}

void UiModule::sceneUnloading(World&) {
  // Forget pointers (without touching the vector: this may run inside a handler).
  for (PointerState& s : pointers_) s.active = false;
  // The list may still name objects of the old scene, so the next beginFrame lays out before any
  // hit test.
  laidOut_ = false;
}

}  // namespace heft
