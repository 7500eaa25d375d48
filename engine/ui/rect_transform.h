#pragma once
// RectTransform: the rectangle of an interface element, laid out inside its parent's rectangle.
//
// Anchors (0..1 of the parent's rectangle) give a reference point or a stretched area; the pivot
// (0..1 of the element's own rectangle) is the point that sits at anchoredPosition from the
// anchors' reference point, and the one that rotation and scale turn around. With equal anchors
// the size is sizeDelta; with spread anchors it is the anchored span plus sizeDelta. Units are
// canvas units (1920 x 1080 reference), y up.
//
// The object's Transform carries the result: layout writes the pivot's place into
// localPosition (x, y), and reads localRotation (about z) and localScale. Setting localPosition
// yourself (or tweening it) moves anchoredPosition along, as one expects.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace heft {

/// An axis-aligned rectangle: lower-left corner and size.
struct Rect {
  Vec2 min{0, 0};
  Vec2 size{0, 0};
  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  /// The pivot's offset from the anchors' reference point.
  Vec2 anchoredPosition{0, 0};
  /// Size, or what is added to the anchored span when the anchors are spread.
  Vec2 sizeDelta{100, 100};

  /// Sets all four anchors to one point, or stretches over the whole parent.
  void setAnchors(Vec2 min, Vec2 max) { anchorMin = min, anchorMax = max; }
  void stretchToParent() { anchorMin = {0, 0}, anchorMax = {1, 1}, sizeDelta = {0, 0}, anchoredPosition = {0, 0}; }

  // --- results of the last layout (valid after a frame, or after UiModule::layoutNow) --------
  /// The rectangle in the element's own units, the pivot at (0, 0).
  const Rect& rect() const { return rect_; }
  /// Maps the element's own units to screen pixels (y up).
  const glm::mat3& toScreen() const { return toScreen_; }
  /// A point in drawable pixels, y down (as PointerEvent gives it), in the element's own units.
  Vec2 screenToLocal(Vec2 windowPixels) const;
  /// True if the window point lies inside the rectangle.
  bool containsScreenPoint(Vec2 windowPixels) const { return rect_.contains(screenToLocal(windowPixels)); }
  /// Bounds of the rectangle in drawable pixels (y down), for tests and tools.
  Rect windowRect() const;
  /// True once a layout has placed the element.
  bool laidOut() const { return laidOut_; }

 private:
  friend class UiModule;
  friend class Selectable;
  Rect rect_;
  glm::mat3 toScreen_{1};
  int windowHeight_ = 0;
  Vec2 anchorOffset_{0, 0};   // reference point of the anchors, relative to the parent's pivot
  Vec2 writtenLocal_{0, 0};   // what layout last wrote into localPosition
  bool laidOut_ = false;
  // Set by controls while pressed: drawn scale and offset (the Transform keeps its values).
  float pressScale_ = 1;
  Vec2 pressOffset_{0, 0};
};

}  // namespace heft
