#include "tools/weapon_gallery/feel.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/assets.h"
#include "game/common/layers.h"
#include "engine/assets/instantiate.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "tools/weapon_gallery/gallery.h"

namespace heft::tools {
namespace {
constexpr Vec3 kUp{0, 1, 0};
constexpr float kRestSpeed = 0.05f;     // units/s and rad/s
constexpr float kRestHold = 0.5f;       // seconds slower than that to count as at rest
constexpr float kSettleLimit = 5.f;
constexpr float kHoldLimit = 2.f;
constexpr float kFlippedDegrees = 150;  // its length turned this far: the tips have swapped
const float kFlippedCos = std::cos(glm::radians(kFlippedDegrees));

struct Bench {
  World world;
  Rigidbody* body = nullptr;
  GameObject* weapon = nullptr;
};

// A floor whose top is y = 0 and the weapon held lying flat above it. Nothing if it has no body.
bool setUp(Bench& b, std::string_view name) {
  b.world.time().fixedDeltaTime = kFeelStep;
  PhysicsWorld::of(b.world);
  GameObject* floor = b.world.createObject("Floor");
  floor->transform()->setPosition({0, -0.5f, 0});
  floor->addComponent<BoxCollider>()->setSize({40, 1, 40});
  GameObject* tpl = Assets::of(b.world).loadTemplate(name);
  if (!tpl) return false;
  b.weapon = instantiate(*tpl, Vec3(0, 0.4f, 0), lyingFlatPose());
  b.body = b.weapon->getComponent<Rigidbody>();
  return b.body != nullptr;
}

bool atRest(const Rigidbody& rb) {
  return rb.isSleeping() || (glm::length(rb.velocity()) < kRestSpeed && glm::length(rb.angularVelocity()) < kRestSpeed);
}

// Steps until the body has been at rest for kRestHold seconds; the seconds taken, or -1.
// With `highest`, also keeps the highest the centre of mass rose above `baseY`.
float runUntilAtRest(Bench& b, float limit, float* highest = nullptr, float baseY = 0) {
  float t = 0, still = 0;
  while (t < limit) {
    b.world.tick(kFeelStep);
    t += kFeelStep;
    if (highest) *highest = std::max(*highest, b.body->worldCenterOfMass().y - baseY);
    still = atRest(*b.body) ? still + kFeelStep : 0;
    if (still >= kRestHold) return t - still;
  }
  return -1;
}

Vec3 axis(const Rigidbody& rb, Vec3 local) { return rb.rotation() * local; }

// Lowest point of the weapon's colliders above the floor's top (y = 0), probed by rays cast up
// from just under that top through a grid around the weapon, hitting only its layer.
float lowestAboveFloor(Bench& b) {
  constexpr uint32_t kWeaponLayerMask = game::layerBit(game::kWeaponLayer);
  float lowest = 1e9f;
  const Vec3 c = b.body->position();
  for (float x = -1.3f; x <= 1.3f; x += 0.04f)
    for (float z = -1.3f; z <= 1.3f; z += 0.04f) {
      RaycastHit hit;
      if (PhysicsWorld::of(b.world).raycast(Vec3(c.x + x, -0.01f, c.z + z), kUp, hit, 3.f, kWeaponLayerMask))
        lowest = std::min(lowest, hit.point.y);
    }
  return lowest;
}
}  // namespace

void HoldLeftControl::fixedUpdate() {
  if (!holding) return;
  auto* rb = gameObject()->getComponent<Rigidbody>();
  if (!rb) return;
  rb->addTorque(transform()->rotation() * Vec3(0, 0, 1) * kTorque, ForceMode::Force);
  ++stepsHeld;
}

FeelReport measureWeaponFeel(std::string_view name) {
  FeelReport r;
  r.name = std::string(name);
  {
    Bench b;
    if (!setUp(b, name)) return r;
    r.loaded = true;
    r.mass = b.body->mass();
    r.maxAngularVelocity = b.body->maxAngularVelocity();
    r.angularDrag = b.body->angularDrag();
    b.body->setUseGravity(false);
    b.weapon->transform()->setPosition({0, 5, 0});
    b.world.tick(kFeelStep);  // builds the body so its inertia is known
    r.inertia = b.body->inertiaTensor();
    r.centerOfMass = b.body->centerOfMass();
    {
      auto* once = b.weapon->addComponent<HoldLeftControl>();
      b.world.tick(kFeelStep);
      once->holding = false;
      const Vec3 w = b.body->angularVelocity();
      r.leftPurity = glm::length(w) > 0 ? std::abs(glm::dot(glm::normalize(w), axis(*b.body, {0, 0, 1}))) : 0;
      b.world.destroy(once);
    }
    b.body->setAngularVelocity({0, 0, 0});
    b.body->setVelocity({0, 0, 0});
    b.weapon->transform()->setPosition({0, 0.4f, 0});
    b.weapon->transform()->setRotation(lyingFlatPose());
    b.body->setUseGravity(true);

    const float settle = runUntilAtRest(b, kSettleLimit);
    r.settled = settle >= 0;
    r.settleSeconds = settle;
    const Vec3 length0 = axis(*b.body, {0, 1, 0});
    r.restTiltDegrees = glm::degrees(std::asin(std::min(1.f, std::abs(glm::dot(length0, kUp)))));
    r.restFlatness = glm::dot(axis(*b.body, {1, 0, 0}), kUp);
    r.restLowest = lowestAboveFloor(b);

    auto* hold = b.weapon->addComponent<HoldLeftControl>();
    float t = 0;
    while (t < kHoldLimit && r.flipSeconds < 0) {
      b.world.tick(kFeelStep);
      t = hold->stepsHeld * kFeelStep;
      r.peakSpin = std::max(r.peakSpin, glm::length(b.body->angularVelocity()));
      const float turned = glm::degrees(std::acos(std::clamp(glm::dot(axis(*b.body, {0, 1, 0}), length0), -1.f, 1.f)));
      if (r.uprightSeconds < 0 && turned > 90) r.uprightSeconds = t;
      if (turned > kFlippedDegrees) r.flipSeconds = t;
    }
  }
  {
    Bench b;
    setUp(b, name);
    if (runUntilAtRest(b, kSettleLimit) < 0) return r;
    const Vec3 length0 = axis(*b.body, {0, 1, 0});
    const Vec3 start = b.body->worldCenterOfMass();
    auto* hold = b.weapon->addComponent<HoldLeftControl>();
    for (int i = 0; i < int(kHoldLimit / kFeelStep); ++i) {
      b.world.tick(kFeelStep);
      r.hopHeight = std::max(r.hopHeight, b.body->worldCenterOfMass().y - start.y);
      if (glm::dot(axis(*b.body, {0, 1, 0}), length0) < kFlippedCos) break;
    }
    hold->holding = false;
    const float settle = runUntilAtRest(b, kSettleLimit, &r.hopHeight, start.y);
    r.travel = glm::length(b.body->worldCenterOfMass() - start);
    r.settledAfterRelease = settle >= 0;
    r.releaseSettleSeconds = settle;
    r.landedFlipped = glm::dot(axis(*b.body, {0, 1, 0}), length0) < -0.8f;
  }
  return r;
}

}  // namespace heft::tools
