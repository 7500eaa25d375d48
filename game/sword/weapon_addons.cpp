/*
 * Holds small behaviours that ride on or follow a weapon: a ground marker, a collision sound, a
 * centre of mass setter and two constant spinners. swordShadow tracks the played weapon through
 * swordManager and casts a ray down from its "center" child. The others act on their own object,
 * fetching the body or sound player once in start(). Both spinners share perStepTorqueScale, which
 * ties their torque to the physics step.
 */
#include "game/common/layers.h"
#include "game/sword/weapon_addons.h"

#include <limits>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "game/common/panels.h"
#include "game/common/game_manager.h"
#include "game/sword/sword_manager.h"
#include "game/sword/weapon_contract.h"
#include "game/ui/audio_music.h"

namespace heft::game {

// --- swordShadow -----------------------------------------------------------------------------------

uint32_t swordShadow::groundLayers() {
  // The ray starts inside the weapon, so the weapon's own layer must be masked out or the marker
  // would land on it.
  return kDefaultRaycastLayers & ~(1u << kWeaponLayer) & ~(1u << kRevivalLayer);
}

void swordShadow::start() { sm_ = managerRef<swordManager>(world()); }

void swordShadow::takePlayedWeapon() {
  // What the level loader would hand over when it spawns a weapon: the played weapon's "center".
  // Looked up once per weapon, not every frame.
  GameObject* weapon = sm_ ? sm_->playingsword.get() : nullptr;
  if (!weapon || weapon == takenFrom_.get()) return;
  // Recorded before the child search, so a weapon without a "center" is searched once and not in
  // every frame.
  takenFrom_ = Ref<GameObject>(weapon);
  if (GameObject* c = weapon->findChild("center")) playingSword = Ref<GameObject>(c);
}

void swordShadow::update() {
  if (sm_ && sm_->playingsword.get() != takenFrom_.get()) takePlayedWeapon();
  GameObject* target = playingSword.get();
  if (!target) {
    // A fallback for when no presenter supplies a weapon. The counter is not reset, so once the
    // delay has passed the scene is searched each frame until a "center" turns up.
    waittime += time().deltaTime;
    if (waittime >= kSearchAfter)
      if (GameObject* c = world().find("center")) playingSword = Ref<GameObject>(c);
    return;
  }
  RaycastHit h;
  if (!PhysicsWorld::of(world()).raycast(target->transform()->position(), Vec3(0, -1, 0), h, std::numeric_limits<float>::infinity(), groundLayers(),
                                         QueryTriggers::Ignore))
    return;  // nothing below: hold the last place rather than jump
  hit = h;
  Transform* t = transform();
  // Moves a fixed fraction of the way per update, which smooths jumps in ground height; the lift
  // holds the marker just above the surface.
  t->setPosition(glm::mix(t->position(), hit.point + Vec3(0, kLift, 0), kFollow));
}

// --- swordCollision --------------------------------------------------------------------------------

void swordCollision::start() { amm_ = managerRef<AudioMusicM>(world()); }

void swordCollision::onCollisionEnter(const Collision&) {
  if (AudioMusicM* a = amm_.get()) a->swordCollision();
}

// --- barycenter ------------------------------------------------------------------------------------

void barycenter::start() {
  Rigidbody* rb = gameObject()->getComponent<Rigidbody>();
  if (!rb || !bc) return;
  // In the body's frame, unscaled: the marker's world position, wherever in the tree it sits.
  const Transform* t = transform();
  // Undoing the rotation makes the offset local: on a body turned 90° about y, a marker 1 unit
  // along world x becomes (0, 0, 1). It is read once, so later moves of the marker have no effect.
  rb->setCenterOfMass(glm::inverse(t->rotation()) * (bc->position() - t->position()));
}

// --- spinners --------------------------------------------------------------------------------------

float perStepTorqueScale(const Time& time) { return 60.f * time.fixedDeltaTime; }

void rigidbodyRotate::start() { rig_ = Ref<Rigidbody>(gameObject()->getComponent<Rigidbody>()); }

void rigidbodyRotate::fixedUpdate() {
  // The direction is in the body's own frame, so the spin axis turns with it. The scale is 1 at a
  // step of 1/60 s and 1.2 at 0.02 s.
  if (Rigidbody* rb = rig_.get()) rb->addRelativeTorque(direction * force * perStepTorqueScale(time()));
}

void tryRelativeTouque::start() { rig_ = Ref<Rigidbody>(gameObject()->getComponent<Rigidbody>()); }

void tryRelativeTouque::fixedUpdate() {
  // Unlike rigidbodyRotate, this torque is about a world axis and stays fixed however the body
  // tumbles.
  if (Rigidbody* rb = rig_.get()) rb->addTorque(kTorque * perStepTorqueScale(time()));
}

}  // namespace heft::game
