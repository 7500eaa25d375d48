#pragma once
// Selectable: what controls share: the interactable switch (and of every group above), the tint
// of their target graphic in normal, pressed and disabled state, and the pressed look (scaled to
// `pressedScale`, dropped onto the graphic's edge).

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer.h"

namespace heft {

class RectTransform;

class Selectable : public Component, public PointerHandler {
 public:
  /// Off: greyed (disabledColor) and deaf to pointers; code may still fire it.
  bool interactable = true;
  /// The graphic tinted by state (usually the control's own image).
  Ref<Graphic> targetGraphic;
  /// Tints multiplied into the target graphic in each state.
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.85f, 0.85f, 0.85f, 1};
  Color disabledColor{0.72f, 0.75f, 0.78f, 0.75f};
  /// Drawn scale while pressed.
  float pressedScale = 0.95f;

  /// Own switch and every CanvasGroup above interactable.
  bool isInteractable() const;
  /// True while a pointer holds it down.
  bool isPressed() const { return pressedBy_ >= 0; }

  // --- pointer events (see PointerHandler) ---------------------------------------------------
  bool handlesPress() const override { return true; }
  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  /// Writes the tint and pressed look into the target graphic and this rectangle (layout calls it).
  void refreshLook();

 protected:
  int pressedBy_ = -1;
};

}  // namespace heft
