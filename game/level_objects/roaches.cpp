/*
 * Runs the roaches from release to removal. The nest's update advances its clock, culls first and
 * then releases when its countdown runs out, while a separate routine turns the nest, and a new
 * roach carries that heading with it into the level. The roach then pushes itself forward each
 * physics step until it is fast enough, and wall triggers mirror its heading.
 */
#include "game/level_objects/roaches.h"

#include <algorithm>
#include <string>

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "game/level_objects/level_object_util.h"

namespace heft::game {

// --- roachfaher ------------------------------------------------------------------------------------

void roachfaher::start() {
  roaches_.reserve(size_t(std::max(most, 1)) + 1);
  startRoutine(rota());
}

// The turn is not awaited, so the hold counts from its start: 0.7 s of turning, then 0.8 s at
// rest, 3 s for a full sway.
Routine roachfaher::rota() {
  for (;;) {
    tween::rotate(*transform(), Vec3(0, kHeadingA, 0), kTurn);
    co_await heft::wait(kHold);
    tween::rotate(*transform(), Vec3(0, kHeadingB, 0), kTurn);
    co_await heft::wait(kHold);
  }
}

void roachfaher::update() {
  const float dt = world().time().deltaTime;
  clock_ += dt;
  cull();
  time -= dt;
  if (time > 0) return;
  release();
  // The countdown is set anew, not added to, so a long frame releases one roach and not a burst.
  time = std::max(wait, kMinSpawnInterval);
}

void roachfaher::release() {
  GameObject* tpl = roach.get(world());
  if (!tpl) return;
  GameObject* r = instantiate(*tpl, gameObject());
  r->transform()->setLocalPosition(kBirthPlace);
  // Out from under the nest (it turns), into the level: the nest's grandparent, else its parent.
  GameObject* parent = gameObject()->parent();
  GameObject* home = parent && parent->parent() ? parent->parent() : parent;
  r->transform()->setParent(home ? home->transform() : nullptr, true);
  // Making room before the push keeps the list within the capacity reserved at start, as long as
  // most is not raised; a most of 0 or less counts as 1.
  if (int(roaches_.size()) >= std::max(most, 1)) {
    world().destroy(roaches_.front().roach.get());
    roaches_.erase(roaches_.begin());
  }
  roaches_.push_back({Ref<GameObject>(r), clock_});
}

void roachfaher::cull() {
  const float floorY = transform()->position().y - killDepth;
  auto gone = [&](const Born& b) {
    GameObject* r = b.roach.get();
    if (!r) return true;
    if (clock_ - b.at < lifetime && r->transform()->position().y > floorY) return false;
    world().destroy(r);
    return true;
  };
  roaches_.erase(std::remove_if(roaches_.begin(), roaches_.end(), gone), roaches_.end());
}

// --- rigRoach --------------------------------------------------------------------------------------

void rigRoach::start() { rig_ = Ref<Rigidbody>(gameObject()->getComponent<Rigidbody>()); }

void rigRoach::fixedUpdate() {
  Rigidbody* rb = rig_.get();
  if (!rb || glm::length(rb->velocity()) >= speed) return;
  // Once per physics step, as strong as one push a frame at 60 frames a second.
  rb->addForce(transform()->forward() * speed * multi * (60.f * world().time().fixedDeltaTime));
}

// --- roachWall -------------------------------------------------------------------------------------

float roachWall::turned(float y) const {
  // Both limits are exclusive. A neg wall turns 160° to 110°, the other kind 100° to 170°; the
  // result lies outside the wall's own band, so applying it twice does not turn the roach back.
  const bool inBand = neg ? (y > 135.f && y < 225.f) : (y > 45.f && y < 135.f);
  return inBand ? 270.f - y : y;
}

void roachWall::onTriggerEnter(Collider& other) {
  if (other.gameObject()->layer() != kRoachLayer) return;
  log::debug("hey1");
  Rigidbody* rb = other.attachedRigidbody();
  Transform& t = rb ? *rb->gameObject()->transform() : *other.gameObject()->transform();
  const Vec3 e = t.eulerAngles();
  const float to = turned(e.y);
  if (to == e.y) return;
  tween::rotate(t, Vec3(e.x, to, e.z), 0.1f);
  log::debug(neg ? std::to_string(t.rotation().y) : std::string("hey3"));
}

}  // namespace heft::game
