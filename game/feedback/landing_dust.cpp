#include "game/feedback/landing_dust.h"

#include "engine/assets/instantiate.h"
#include "engine/core/world.h"
#include "game/sword/sword_manager.h"
#include "game/ui/audio_music.h"

namespace heft::game {

namespace {
constexpr float kBelowCentre = 0.35f;  // the puff starts under the weapon, near the ground
}

void landingDust::fixedUpdate() {
  swordManager* presenter = sm.get();
  GameObject* weapon = presenter && presenter->playing ? presenter->playingsword.get() : nullptr;
  if (!weapon) {
    hasLast_ = false;
    return;
  }
  if (weapon != bodyOf_ || !body_) {
    // A new weapon: its body is taken once, and its first step sets the baseline.
    bodyOf_ = weapon;
    body_ = Ref<Rigidbody>(weapon->getComponent<Rigidbody>());
    hasLast_ = false;
  }
  Rigidbody* body = body_.get();
  if (!body || body->isKinematic()) {
    hasLast_ = false;
    return;
  }
  const Vec3 v = body->velocity();
  const float rise = v.y - last_.y;
  const bool hard = hasLast_ && rise > hardSpeed && last_.y < -hardSpeed * 0.5f;
  last_ = v;
  hasLast_ = true;
  const float now = time().time;
  if (!hard || now < quietUntil_) return;
  quietUntil_ = now + quiet;
  ++landings;
  if (AudioMusicM* sound = amm.get()) sound->swordCollision();
  if (GameObject* tpl = dust.empty() ? nullptr : dust.get(world()))
    instantiate(*tpl, weapon->transform()->position() - Vec3(0, kBelowCentre, 0), Quat(1, 0, 0, 0));
}

}  // namespace heft::game
