#include "game/rewards/star_display.h"

#include <string>

#include "engine/render/animation.h"
#include "engine/ui/ui_tweens.h"
#include "game/common/panels.h"
#include "game/common/game_manager.h"
#include "game/save/new_save.h"

namespace heft::game {

namespace {
const std::string kPop = "pop";

Ref<newSaveManager> storeOr(const Ref<newSaveManager>& set, World& world) {
  return set ? set : managerRef<newSaveManager>(world);
}
}  // namespace

void starAccount::start() {
  text_ = Ref<Text>(gameObject()->getComponent<Text>());
  nsm = storeOr(nsm, world());
  show();
  if (nsm) nsm->getstaraccount();
}

void starAccount::update() {
  if (!nsm || nsm->nowsave.star == star) return;
  star = nsm->nowsave.star;
  show();
}

void starAccount::show() {
  if (text_) text_->text = std::to_string(star);
}

void starSign::start() {
  star = Ref<Image>(gameObject()->getComponent<Image>());
  if (star) shownAlpha_ = star->color.a;
  nsm = storeOr(nsm, world());
  fadeIfMissing();
}

void starSign::update() {
  wait -= time().deltaTime;
  if (wait > 0) return;
  wait = 1;
  fadeIfMissing();
}

void starSign::fadeIfMissing() {
  if (!star || !nsm) return;
  // A star collected while the icon exists fades back in (the level list lives as long as the
  // scene, so an icon that only faded out would never show a star taken in play). An image
  // already where it should be costs no tween.
  const float want = nsm->ifstar(level, index) ? shownAlpha_ : 0.f;
  if (star->color.a == want) return;
  tween::fade(*star, want, 0.2f).setUnscaled(true);
}

void passStarShow::start() { nsm = storeOr(nsm, world()); }

void passStarShow::onEnable() { popPending_ = true; }

void passStarShow::update() {
  if (!nsm) return;
  const BoolGrid& stars = nsm->nowsave.starsaves;
  const Ref<GameObject>* icons[kStarsPerLevel] = {&star1, &star2, &star3};
  for (int i = 0; i < kStarsPerLevel; ++i) {
    GameObject* icon = icons[i]->get();
    if (!icon) continue;
    bool on = stars.contains(level, i) && stars.at(level, i);
    bool switched = icon->activeSelf() != on;
    if (switched) icon->setActive(on);
    if (on && (switched || popPending_))
      if (auto* pop = icon->getComponent<Animator>()) pop->play(kPop);
  }
  popPending_ = false;
}

}  // namespace heft::game
