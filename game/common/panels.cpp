#include "game/common/panels.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tweens.h"

namespace heft::game {

void setActive(const Ref<GameObject>& object, bool on) {
  if (GameObject* g = object.get()) g->setActive(on);
}

TweenHandle fadeGroup(const Ref<GameObject>& panel, float alpha, float seconds, bool unscaled) {
  GameObject* g = panel.get();
  CanvasGroup* group = g ? g->getComponent<CanvasGroup>() : nullptr;
  if (!group) return {};
  return tween::fade(*group, alpha, seconds).setUnscaled(unscaled);
}

}  // namespace heft::game
