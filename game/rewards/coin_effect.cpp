/*
 * Starts flights of coins and moves each coin until it arrives. A named flight method picks two
 * interface elements, coinEffect::coinfly() moves the shared origin and target onto them, and
 * borncoin() makes the coins and hands them the target. From then on each coin runs by itself:
 * fixedUpdate() integrates its velocity, using the distance `dis` that update() measures once a
 * frame, and update() plays the sound and removes the coin on arrival.
 */
#include "game/rewards/coin_effect.h"

#include <string>

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "game/common/panels.h"
#include "game/common/game_manager.h"
#include "game/ui/audio_music.h"

namespace heft::game {

namespace {
constexpr int kCoinsPerFlight = 5;
constexpr float kArrivedWithin = 100;

// Drops z, so that distances are measured in the plane of the canvas.
Vec2 placeOf(const GameObject& g) {
  Vec3 p = g.transform()->position();
  return {p.x, p.y};
}

// Puts a freshly made interface element at a world place. Its first layout would write its
// anchored position over a moved localPosition, so the anchored position is set to match.
void placeNew(GameObject& element, const Vec3& world) {
  Transform& t = *element.transform();
  GameObject* parent = element.parent();
  Vec3 local = parent ? parent->transform()->inverseTransformPoint(world) : world;
  t.setLocalPosition(local);
  auto* rt = element.getComponent<RectTransform>();
  auto* parentRect = parent ? parent->getComponent<RectTransform>() : nullptr;
  if (!rt || !parentRect || !parentRect->laidOut()) return;
  const Rect& area = parentRect->rect();
  // The anchored position counts from the pivot's point between the anchors. In a parent area from
  // (-960, -540) with both anchors at (0, 0), a local place of (100, 50) becomes (1060, 590).
  Vec2 amin = area.min + rt->anchorMin * area.size, amax = area.min + rt->anchorMax * area.size;
  rt->anchoredPosition = Vec2(local.x, local.y) - (amin + (amax - amin) * rt->pivot);
}
}  // namespace

// --- coinfly --------------------------------------------------------------------------------------

void coinfly::start() { sound_ = managerRef<AudioMusicM>(world()); }

void coinfly::update() {
  GameObject* to = target.get();
  if (to && !targetTaken_) {
    target2 = placeOf(*to);
    targetTaken_ = true;
    log::debug("coin flies to " + std::to_string(target2.x) + ", " + std::to_string(target2.y));
  }
  Vec2 me = placeOf(*gameObject());
  dis = glm::length(me - target2);
  // Without targetTaken_, a coin that has no target yet would count as arrived near (0, 0), the
  // initial target2.
  if (targetTaken_ && dis < kArrivedWithin) {
    if (AudioMusicM* sound = sound_.get()) sound->coinPickup();
    world().destroy(gameObject());
    return;
  }
  my2 = me;
}

void coinfly::fixedUpdate() {
  const float step = time().fixedDeltaTime;
  Transform& t = *gameObject()->transform();
  if (GameObject* to = target.get()) {
    Vec3 towards = to->transform()->position() - t.position();
    towards.z = 0;
    float length = glm::length(towards);
    // Right on the target there is no direction, and dividing by the length would give invalid
    // numbers.
    if (length > 1e-4f) {
      // A steady pull of 0.5 and one that grows as the coin comes closer.
      float pull = 0.5f + (2500.f - dis) / 1000.f;
      // At a distance of 500 the pull is 0.5 + 2 = 2.5; times 1600 that is 4000 units/s², or 80
      // units/s gained in a step of 0.02 s.
      velocity += towards / length * (pull * unitScale * step);
    }
  }
  // With a drag of 1.5 and a step of 0.02 s the factor is 1 / 1.03, about 0.97. For a non-negative
  // drag it stays between 0 and 1, so drag slows the coin but cannot reverse it.
  velocity *= 1.f / (1.f + step * drag);
  t.setPosition(t.position() + velocity * step);
}

// --- coinEffect -----------------------------------------------------------------------------------

void coinEffect::giftcoinfly() { coinfly(giftbutton, coinui1); }
void coinEffect::powergetcoinfly() { coinfly(powergetcoin, coinui2); }
void coinEffect::passadfly() { coinfly(passAD, coinui4); }
void coinEffect::buyrevivefly() { coinfly(buyrevive, coinui3); }
void coinEffect::powercoinfly() { coinfly(coinui2, powerButton); }

void coinEffect::coinfly(const Ref<GameObject>& from, const Ref<GameObject>& to) {
  GameObject *a = from.get(), *b = to.get(), *origin = flycoinfather.get(), *goal = target.get();
  if (!a || !b || !origin || !goal) {
    log::warning("coinEffect: a flight needs its origin, target and both interface elements");
    return;
  }
  // Both markers must move before the loop, because borncoin() reads the origin's position for
  // each coin.
  origin->transform()->setPosition(a->transform()->position());
  goal->transform()->setPosition(b->transform()->position());
  for (int n = 0; n < kCoinsPerFlight; ++n) borncoin();
}

// Also registered as a method of its own, so it checks its references again; called alone, it uses
// the places where the last flight left the origin and target.
void coinEffect::borncoin() {
  GameObject* tpl = flycoin.empty() ? nullptr : flycoin.get(world());
  GameObject* origin = flycoinfather.get();
  if (!tpl || !origin) return;
  GameObject* made = instantiate(*tpl, gameObject());
  // The template's local placement is kept, counted from the flight's origin.
  placeNew(*made, origin->transform()->position() + tpl->transform()->localPosition());
  // Inside coinEffect the bare name coinfly means the member function, so `class` is needed to
  // name the component type.
  if (auto* fly = made->getComponent<class coinfly>()) {
    std::uniform_real_distribution<float> spread(-0.2f, 0.2f);
    Vec3 v{spread(random_), spread(random_), spread(random_)};
    v.z = 0;  // the canvas is flat
    // With unitScale at 1600 the random ±0.2 becomes up to ±320 units per second on x and y.
    fly->velocity = v * fly->unitScale;
    fly->target = target;
  }
}

}  // namespace heft::game
