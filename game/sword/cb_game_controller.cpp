/*
 * Turns the A and D keys and two on-screen buttons into torque on the weapon being played, scaled
 * by its upgrade level. The button handlers only set flags and start or stop the sound;
 * fixedUpdate() reads the flags and applies the torque at each physics step.
 */
#include "game/sword/cb_game_controller.h"

#include "engine/core/world.h"
#include "game/save/new_save_manager.h"
#include "game/sword/sword_manager.h"
#include "game/ui/audio_music.h"

namespace heft::game {

void CBGameController::start() { changeforce(); }

void CBGameController::changeforce() {
  auto* nsm = gameObject()->getComponent<newSaveManager>();
  int level = nsm ? nsm->getNowForce() : 1;
  // Level 1 gives 1.0 and level 50 gives 1 + 0.02 * 49 = 1.98. The result is kept until
  // changeforce() runs again.
  force = 1.f + 0.02f * float(level - 1);
}

void CBGameController::LeftButtonDown() {
  isZRotating = true;
  if (amm) amm->playrotate();
}

void CBGameController::RightButtonDown() {
  if (amm) amm->playrotate();
  isYRotating = true;
}

void CBGameController::LeftButtonUp() {
  isZRotating = false;
  if (amm) amm->stoprotate();
}

void CBGameController::RightButtonUp() {
  isYRotating = false;
  if (amm) amm->stoprotate();
}

void CBGameController::fixedUpdate() {
  if (!rigid && sm && sm->playingsword)
    if (auto* rb = sm->playingsword->getComponent<Rigidbody>()) rigid = Ref<Rigidbody>(rb);
  if (Rigidbody* rb = rigid.get()) {
    Transform* t = rb->transform();
    // The rotation turns the weapon's local axis into world space, so the torque follows the
    // weapon as it tilts. Key and button together add no extra torque, but both directions may act
    // in one step.
    if (input().key(Key::A) || isZRotating) rb->addTorque(t->rotation() * Vec3(0, 0, 1) * kLeftTorque * force, ForceMode::Force);
    if (input().key(Key::D) || isYRotating) rb->addTorque(t->rotation() * Vec3(1, 0, 0) * kRightTorque * force, ForceMode::Force);
  }
  // The markers are looked up by name only while a reference is empty, and inside the playing
  // weapon: the forge's display copy carries markers of the same names.
  GameObject* weapon = sm ? sm->playingsword.get() : nullptr;
  auto refresh = [&](Ref<Transform>& ref, const char* name) {
    if (ref || !weapon) return;
    if (GameObject* g = weapon->findChild(name)) ref = Ref<Transform>(g->transform());
  };
  refresh(d1, "1head");
  refresh(d2, "2head");
  refresh(upHead, "uph");
  refresh(bottomHead, "downh");
}

}  // namespace heft::game
