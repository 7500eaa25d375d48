/*
 * Decides whether a control reacts to pointers and shows its state as tint, scale and offset. The
 * pointer handlers only note which pointer holds the control; refreshLook turns that into the
 * look, and clears the press when the control is off.
 */
#include "engine/core/world.h"
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/exact_type.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_module.h"

namespace heft {

bool Selectable::isInteractable() const {
  if (!interactable) return false;
  // Exact type tests only (layout asks this of every control every frame): a group that is not
  // interactable anywhere up to the canvas switches the control off.
  for (GameObject* g = gameObject(); g; g = g->parent()) {
    // The loop over the canvas's own object still finishes, so a group there counts whatever the
    // component order.
    bool canvas = false;
    for (const auto& c : g->components()) {
      if (isExactly<CanvasGroup>(*c) && !c->isDestroyed() && !static_cast<const CanvasGroup&>(*c).interactable)
        return false;
      canvas = canvas || isExactly<Canvas>(*c);
    }
    if (canvas) break;
  }
  return true;
}

void Selectable::awake() {
  if (!targetGraphic) targetGraphic = Ref<Graphic>(gameObject()->getComponent<Graphic>());
}

void Selectable::onEnable() { UiModule::of(world()).addSelectable(*this); }

void Selectable::onDisable() {
  pressedBy_ = -1;
  refreshLook();
  if (auto* m = world().module<UiModule>()) m->removeSelectable(*this);
}

void Selectable::onPointerDown(const PointerEvent& e) {
  if (isInteractable()) pressedBy_ = e.pointerId;
}

void Selectable::onPointerUp(const PointerEvent& e) {
  // Another pointer's release does not end the press.
  if (pressedBy_ == e.pointerId) pressedBy_ = -1;
}

void Selectable::refreshLook() {
  const bool on = isInteractable();
  // A control switched off while held forgets the press, so it does not come back pressed.
  if (!on) pressedBy_ = -1;
  const bool pressed = isPressed();
  Graphic* g = targetGraphic.get();
  float drop = 0;
  if (g) {
    g->tint_ = !on ? disabledColor : pressed ? pressedColor : normalColor;
    if (g->kind() == Graphic::Kind::Image) {
      auto* img = static_cast<Image*>(g);
      img->pressed_ = pressed && img->edge > 0;
      // Only an image with an edge drops, by the height of that edge; units are y up, hence the
      // minus below.
      if (img->pressed_) drop = img->edge;
    }
  }
  if (auto* rt = gameObject()->getComponent<RectTransform>()) {
    rt->pressScale_ = pressed ? pressedScale : 1.f;
    rt->pressOffset_ = {0, -drop};
  }
}

}  // namespace heft
