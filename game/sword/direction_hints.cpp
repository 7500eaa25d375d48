/*
 * Turns the pose of the weapon in play into two fading pictures. arrow compares the heights of two
 * markers held by CBGameController, glides to the end they select and eases its sprite's alpha.
 * flipHint takes a ground heading from flipDirection, casts a ray for a spot to lie on and eases
 * its mesh's alpha. Both reach the weapon through swordManager::playingsword, and flipHint also
 * switches its tiltArrow object by the saved level.
 */
#include "game/sword/direction_hints.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/common/game_manager.h"
#include "engine/physics/queries.h"
#include "game/common/layers.h"
#include "game/save/new_save_manager.h"
#include "game/sword/cb_game_controller.h"
#include "game/sword/steering_axes.h"
#include "game/sword/sword_manager.h"
#include "game/sword/weapon_contract.h"

namespace heft::game {

// --- arrow --------------------------------------------------------------------------------------

void arrow::start() {
  spr = Ref<SpriteRenderer>(gameObject()->getComponent<SpriteRenderer>());
  sm = managerRef<swordManager>(world());
}

void arrow::update() {
  if (!sword && sm && sm->playingsword) sword = sm->playingsword;
  Transform* t = transform();
  // Sets the rotation afresh from the weapon's local y, so the quarter turn below starts from that
  // axis and not from last frame's turned pose.
  if (GameObject* w = sword.get()) t->lookAt(t->position() + w->transform()->rotation() * Vec3(0, 1, 0) * 1000.f);
  CBGameController* c = cb.get();
  if (!c || !c->d1 || !c->d2) return;
  const float h1 = c->d1->position().y, h2 = c->d2->position().y;
  const bool hi = h1 > h2;
  // Covers a tenth of the remaining gap per update, so a change of end is a glide: 1 unit off
  // becomes 0.9, then 0.81.
  if (Transform* end = (hi ? c->upHead : c->bottomHead).get()) t->setPosition(glm::mix(t->position(), end->position(), 0.1f));
  t->rotate(Vec3(hi ? -90.f : 90.f, 0, 0));
  if (SpriteRenderer* s = spr.get()) {
    // A dead band hides the arrow on a level weapon: marker heights 1.50 and 1.49 aim for alpha 0,
    // 1.50 and 1.40 for 0.25.
    const float target = std::abs(h1 - h2) > 0.02f ? 0.25f : 0.f;
    s->color.a = glm::mix(s->color.a, target, 0.1f);
  }
}

// --- flipHint -----------------------------------------------------------------------------------

void flipHint::start() {
  if (MeshRenderer* m = picture.get()) m->material().color.a = 0;
}

bool flipHint::teaches() const {
  const newSaveManager* store = nsm.get();
  return store && std::find(levels.begin(), levels.end(), store->nowsave.nowlevel) != levels.end();
}

void flipHint::lateUpdate() {
  const bool teaching = teaches();
  // Stands before the picture test, so the tilt arrow follows the level even when no picture is
  // set.
  if (GameObject* a = tiltArrow.get(); a && a->activeSelf() != teaching) a->setActive(teaching);
  MeshRenderer* m = picture.get();
  swordManager* presenter = sm.get();
  GameObject* w = presenter ? presenter->playingsword.get() : nullptr;
  if (!m) return;
  float target = 0;
  if (w && teaching && presenter->playing) {
    const Transform* wt = w->transform();
    const Vec3 d = flipDirection(wt->rotation());
    // At rest as far as the eye can tell: it has hardly moved since the last frame. While it moves
    // the arrow fades where it was.
    const bool still = glm::length(wt->position() - lastPos_) < 0.02f && std::abs(glm::dot(wt->rotation(), lastRot_)) > 0.9999f;
    // Stored after the comparison; stored earlier, the pose would be compared with itself and
    // always count as still. The absolute value in that test makes q and -q the same rotation.
    lastPos_ = wt->position();
    lastRot_ = wt->rotation();
    // flipDirection gives length 1 or 0, so 0.5 only separates the two. An unturned weapon has z =
    // (0, 0, 1), hence d = (-1, 0, 0), and the arrow lies `distance` units towards -x.
    if (still && glm::length(d) > 0.5f) {
      // On the ground ahead: the first thing under the spot that is not the weapon.
      Vec3 at = wt->position() + d * distance;
      RaycastHit hit;
      const uint32_t mask = ~(layerBit(kWeaponLayer) | layerBit(kPickupLayer));  // not the weapon, not the pick-ups
      // The ray starts 1.5 above the weapon's height and is 4 long, so it finds ground down to 2.5
      // below. On a miss the target stays 0 and the arrow fades.
      if (PhysicsWorld::of(world()).raycast(at + Vec3(0, 1.5f, 0), Vec3(0, -1, 0), hit, 4.f, mask, QueryTriggers::Ignore)) {
        at.y = hit.point.y + 0.03f;
        transform()->setPosition(at);
        transform()->lookAt(at + d);
        target = opacity;
      }
    }
  }
  // Unscaled time keeps the fade running while game time is stopped. The cap prevents overshoot: a
  // 0.2 s frame would give a factor of 2, and lands on the target instead.
  alpha_ += (target - alpha_) * std::min(1.f, 10.f * world().time().unscaledDeltaTime);
  m->material().color.a = alpha_;
}

}  // namespace heft::game
