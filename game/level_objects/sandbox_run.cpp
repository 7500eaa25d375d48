/*
 * Starts a sandbox scene's weapon and restarts it after a death or a fall. The first update places
 * the copy and wires it to the presenter, the steering and the camera rig; later updates watch the
 * time scale and the weapon's height and call respawn, which moves the same copy back instead of
 * making a new one.
 */
#include "game/level_objects/sandbox_run.h"

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/common/game_manager.h"
#include "game/sword/cb_game_controller.h"
#include "game/sword/sword_manager.h"

namespace heft::game {
namespace {
constexpr float kHover = 1.5f;
constexpr float kSecondsDead = 1.f;
}  // namespace

void sandboxRun::setUp() {
  GameObject* tpl = Assets::of(world()).loadTemplate(weapon);
  if (!tpl) {
    log::warning("sandboxRun: no weapon template '" + weapon + "'");
    return;
  }
  sm_ = managerRef<swordManager>(world());
  steer_ = managerRef<CBGameController>(world());
  const Vec3 at = (spawn ? spawn->position() : transform()->position()) + Vec3(0, kHover, 0);
  // Lying on its flat side, as a weapon comes to rest: the left control then flips it along -x.
  GameObject* w = instantiate(*tpl, at, quatFromEuler({0, 0, 90}));
  playing_ = Ref<GameObject>(w);
  if (auto* rb = w->getComponent<Rigidbody>()) {
    rb->setUseGravity(true);
    rb->setKinematic(false);
    rb->setConstraints(kConstraintsNone);
  }
  if (swordManager* sm = sm_.get()) {
    sm->playingsword = playing_;
    sm->playing = true;
    sm->moving = false;  // its start made it hover as in the menu
  }
  if (CBGameController* steer = steer_.get()) {
    steer->rigid = Ref<Rigidbody>(w->getComponent<Rigidbody>());
    if (GameObject* g = w->findChild("1head")) steer->d1 = Ref<Transform>(g->transform());
    if (GameObject* g = w->findChild("2head")) steer->d2 = Ref<Transform>(g->transform());
    if (GameObject* g = w->findChild("uph")) steer->upHead = Ref<Transform>(g->transform());
    if (GameObject* g = w->findChild("downh")) steer->bottomHead = Ref<Transform>(g->transform());
  }
  if (rig) rig->setTarget(w->transform());
}

void sandboxRun::update() {
  // In the first frame, after every start: the presenter's own start clears its play flag.
  if (!setUp_) {
    // Set before the call, so a missing template is warned about once and not tried again every
    // frame; playing_ then stays empty and update stops at the check below.
    setUp_ = true;
    setUp();
  }
  if (!playing_) return;
  const bool dead = time().timeScale == 0;
  const bool fell = playing_->transform()->position().y < fallLimit;
  if (!dead && !fell) {
    deadFor_ = 0;
    return;
  }
  // Unscaled time, because at time scale 0 the scaled delta is 0 and the wait would never end. A
  // fall does not wait: it respawns in the same frame.
  deadFor_ += time().unscaledDeltaTime;
  if (fell || deadFor_ >= kSecondsDead) respawn();
}

void sandboxRun::respawn() {
  deadFor_ = 0;
  world().time().timeScale = 1;
  if (!playing_) return;
  const Vec3 at = (spawn ? spawn->position() : transform()->position()) + Vec3(0, kHover, 0);
  playing_->transform()->setPosition(at);
  playing_->transform()->setRotation(quatFromEuler({0, 0, 90}));
  if (auto* rb = playing_->getComponent<Rigidbody>()) {
    // Without this the weapon would keep the speed and spin of its fall at the new place.
    rb->setVelocity(Vec3(0));
    rb->setAngularVelocity(Vec3(0));
  }
  if (sm_) sm_->playing = true;
}

}  // namespace heft::game
