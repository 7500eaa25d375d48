/*
 * Drops a weapon into throwaway physics worlds and turns what it does under held torques into
 * averages over many starts. Each start uses one drawn pose in two fresh worlds: the first takes a
 * run of left presses, the second a single hold of the right control, so the presses can't disturb
 * the turn. In both, the weapon must be built and settled before a control is held. Counters and
 * sums gather across the starts and are divided only at the end.
 */
#include "tools/weapon_gallery/flip_figures.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/sword/steering_axes.h"
#include "tools/weapon_gallery/feel.h"

namespace heft::tools {
using game::flipDirection;
namespace {
constexpr Vec3 kUp{0, 1, 0};
constexpr float kRestSpeed = 0.05f;
// Stillness must last this long without a break, about 15 steps, so a weapon pausing for a moment
// on an edge isn't taken for one at rest.
constexpr float kRestHold = 0.3f;
constexpr float kSettleLimit = 6.f;
constexpr int kPressesInARow = 4;

Vec3 flat(Vec3 v) { return Vec3(v.x, 0, v.z); }

// One torque control held on the weapon's body: 35 about its own z (left) or 30 about its own x
// (right), as the steering adds at upgrade level 1.
class HeldControl : public Behaviour {
 public:
  bool left = true;
  bool holding = false;
  // The torque lasts one physics step, so it is added anew in each, along the axis as the body
  // lies at that moment.
  void fixedUpdate() override {
    if (!holding) return;
    auto* rb = gameObject()->getComponent<Rigidbody>();
    const Quat q = transform()->rotation();
    if (left) rb->addTorque(q * Vec3(0, 0, 1) * 35.f, ForceMode::Force);
    else rb->addTorque(q * Vec3(1, 0, 0) * 30.f, ForceMode::Force);
  }
};

// The pointers refer to objects inside `world`, so they live no longer than the Drop. The other
// methods use them unchecked and may be called only after make() returned true.
struct Drop {
  World world;
  GameObject* weapon = nullptr;
  Rigidbody* body = nullptr;
  HeldControl* control = nullptr;

  bool make(std::string_view name, const Quat& pose) {
    world.time().fixedDeltaTime = kFeelStep;
    PhysicsWorld::of(world);
    GameObject* floor = world.createObject("Floor");
    floor->transform()->setPosition({0, -0.5f, 0});
    auto* box = floor->addComponent<BoxCollider>();
    box->setSize({60, 1, 60});
    box->setFriction(0.6f);
    GameObject* tpl = Assets::of(world).loadTemplate(name);
    if (!tpl) return false;
    weapon = instantiate(*tpl, Vec3(0, 0.45f, 0), pose);
    body = weapon->getComponent<Rigidbody>();
    control = weapon->addComponent<HeldControl>();
    return body != nullptr;
  }
  bool atRest() const {
    return body->isSleeping() || (glm::length(body->velocity()) < kRestSpeed && glm::length(body->angularVelocity()) < kRestSpeed);
  }
  // One moving step sets the count back to zero. False means the limit passed without lasting
  // rest, and the weapon may still be moving.
  bool settle() {
    float still = 0;
    for (float t = 0; t < kSettleLimit; t += kFeelStep) {
      world.tick(kFeelStep);
      still = atRest() ? still + kFeelStep : 0;
      if (still >= kRestHold) return true;
    }
    return false;
  }
  void hold(bool left, float seconds) {
    control->left = left;
    control->holding = true;
    for (int i = 0; i < int(std::lround(seconds / kFeelStep)); ++i) world.tick(kFeelStep);
    control->holding = false;
  }
  Vec3 axis(Vec3 local) const { return body->rotation() * local; }
};

// Which face is down, as one of six: the local axis that points most nearly down, with its sign.
int restFace(const Quat& q) {
  // World down as seen from the weapon. With local x up this is (-1, 0, 0), so k = 0 and the minus
  // sign gives face 1; upside down gives face 0.
  const Vec3 down = glm::inverse(q) * -kUp;
  const Vec3 a = glm::abs(down);
  int k = a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
  return k * 2 + (down[k] < 0 ? 1 : 0);
}

// A weapon lying flat (flat side up or down), heading anywhere, tilted a few degrees.
Quat randomLyingPose(std::mt19937& rng) {
  std::uniform_real_distribution<float> heading(0, 360), tilt(-6, 6);
  std::bernoulli_distribution upsideDown(0.5);
  // Local x up, local y along world +x, local z toward world -z.
  Quat q = glm::quat_cast(glm::mat3(Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 0, -1)));
  // Multiplied on the right, so this is a half turn about the weapon's own length, which keeps its
  // direction.
  if (upsideDown(rng)) q = q * glm::angleAxis(glm::pi<float>(), Vec3(0, 1, 0));
  // Applied while the length still lies along world x: the x part rolls the weapon about its
  // length, the z part lifts one tip. The heading comes last and leaves the tilt as it is.
  const Quat wobble = glm::angleAxis(glm::radians(tilt(rng)), Vec3(1, 0, 0)) * glm::angleAxis(glm::radians(tilt(rng)), Vec3(0, 0, 1));
  return glm::angleAxis(glm::radians(heading(rng)), kUp) * wobble * q;
}

// Expects horizontal vectors and gives -180 to 180: from +z to +x the cosine is 0 and the sine 1,
// so +90.
float signedHeadingDegrees(Vec3 from, Vec3 to) {
  const float c = glm::dot(from, to), s = glm::cross(from, to).y;
  return glm::degrees(std::atan2(s, c));
}
}  // namespace

FlipFigures measureFlipFigures(std::string_view name, int starts, uint32_t seed) {
  FlipFigures f;
  f.name = std::string(name);
  std::mt19937 rng(seed);
  std::set<int> faces;
  int rolled = 0, ahead = 0, kept = 0, flipped = 0, presses = 0, turns = 0;
  double sumAhead = 0, sumSide2 = 0, sumTurn = 0, sumTurn2 = 0;
  for (int i = 0; i < starts; ++i) {
    const Quat pose = randomLyingPose(rng);
    const Vec3 intended = flipDirection(pose);
    {
      Drop d;
      if (!d.make(name, pose)) return f;
      // A start that doesn't settle is left out altogether: this skips its turn as well.
      if (!d.settle()) continue;
      faces.insert(restFace(d.body->rotation()));
      const Vec3 dir = flipDirection(d.body->rotation());
      if (glm::dot(dir, intended) < 0) ++rolled;  // drops, counted per press below
      // Presses one after another, each from where the last one came to rest, as a player
      // crosses flat ground.
      const Vec3 course = dir;
      for (int k = 0; k < kPressesInARow; ++k) {
        const Vec3 here = flipDirection(d.body->rotation());
        const Vec3 start = d.body->worldCenterOfMass();
        const Vec3 length0 = d.axis({0, 1, 0});
        d.hold(true, kOnePressSeconds);
        const bool settled = d.settle();
        const Vec3 moved = flat(d.body->worldCenterOfMass() - start);
        const float along = glm::dot(moved, here);
        const float side = glm::dot(moved, glm::cross(kUp, here));
        ++presses;
        if (settled && along > 0.5f) ++ahead;  // one that never comes to rest is no landing
        // Measured against the course fixed before the first press, while `along` follows the
        // direction at this press. A weapon that has turned round and flips back can count as
        // ahead but not as kept.
        if (glm::dot(moved, course) > 0.5f) ++kept;
        if (glm::dot(d.axis({0, 1, 0}), length0) < -0.5f) ++flipped;
        sumAhead += along;
        sumSide2 += double(side) * side;
        // The next press needs a resting start, so the run ends here; this press has already been
        // counted.
        if (!settled) break;
      }
    }
    {
      Drop d;
      d.make(name, pose);
      if (!d.settle()) continue;
      // Heading followed step by step: a fast turn goes round more than once.
      Vec3 last = flipDirection(d.body->rotation());
      float turned = 0;
      auto follow = [&] {
        const Vec3 now = flipDirection(d.body->rotation());
        turned += signedHeadingDegrees(last, now);
        last = now;
      };
      d.control->left = false;
      d.control->holding = true;
      for (int k = 0; k < int(std::lround(kTurnHoldSeconds / kFeelStep)); ++k) {
        d.world.tick(kFeelStep);
        follow();
      }
      d.control->holding = false;
      // Turning after the release counts too, but the total is divided by the hold time alone:
      // 180° while held and 90° afterwards give 270 degrees per second.
      for (float t = 0, still = 0; t < kSettleLimit && still < kRestHold; t += kFeelStep) {
        d.world.tick(kFeelStep);
        follow();
        still = d.atRest() ? still + kFeelStep : 0;
      }
      const float rate = std::abs(turned) / kTurnHoldSeconds;
      ++turns;
      sumTurn += rate;
      sumTurn2 += double(rate) * rate;
    }
  }
  f.starts = starts;
  f.restPoses = int(faces.size());
  f.rolledShare = presses ? float(rolled) / float(presses) : 0;
  f.aheadShare = presses ? float(ahead) / float(presses) : 0;
  f.keptShare = presses ? float(kept) / float(presses) : 0;
  f.flippedShare = presses ? float(flipped) / float(presses) : 0;
  f.meanAhead = presses ? float(sumAhead / presses) : 0;
  f.sideSpread = presses ? float(std::sqrt(sumSide2 / presses)) : 0;
  if (turns) {
    f.turnDegreesPerSecond = float(sumTurn / turns);
    // Mean of the squares minus the square of the mean. Rounding can take it just below zero when
    // the turns are alike, and max keeps that out of the square root.
    f.turnSpread = float(std::sqrt(std::max(0.0, sumTurn2 / turns - (sumTurn / turns) * (sumTurn / turns))));
  }
  return f;
}

}  // namespace heft::tools
