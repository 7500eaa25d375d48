#pragma once
// Roaches: a nest (roachfaher) that sways between two headings and releases a roach at intervals,
// the roach (rigRoach) that keeps running forward, and the walls' trigger zones (roachWall) that
// mirror a roach's heading about 135°. A nest keeps at most `most` roaches, each for `lifetime`
// seconds, and removes those that fell `killDepth` below it.

#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "game/common/layers.h"

namespace heft::game {

class roachfaher : public Behaviour {
 public:
  /// The headings the nest sways between, the turn's length and the hold at each.
  static constexpr float kHeadingA = 100.f, kHeadingB = 170.f, kTurn = 0.7f, kHold = 1.5f;
  /// Where a roach appears, relative to the nest.
  static constexpr Vec3 kBirthPlace{0, -1.33f, 0};
  /// The roach to release.
  TemplateRef roach;
  /// Seconds until the next roach (the first comes after 4 s).
  float time = 4;
  /// Seconds between roaches after the first.
  float wait = 2;
  /// Most roaches of this nest alive at once: the oldest goes to make room.
  int most = 12;
  /// Seconds a roach lives.
  float lifetime = 25;
  /// A roach this far below the nest has fallen off the course and is removed.
  float killDepth = 10;

  void start() override;
  void update() override;
  /// Does nothing (kept for the controls that call it).
  void bornRoach() {}
  /// The nest's live roaches, oldest first.
  size_t liveRoaches() const { return roaches_.size(); }

 private:
  struct Born {
    Ref<GameObject> roach;
    double at;
  };
  Routine rota();
  void release();
  void cull();
  std::vector<Born> roaches_;
  double clock_ = 0;
};

/// Pushes its body forward by `speed` × `multi` while it is slower than `speed`.
class rigRoach : public Behaviour {
 public:
  float speed = 2;
  float multi = 1;
  void start() override;
  void fixedUpdate() override;

 private:
  Ref<Rigidbody> rig_;
};

/// Turns a roach that enters it: a `neg` wall those heading between 135° and 225°, the other kind
/// those between 45° and 135°, to 270° − heading.
class roachWall : public Behaviour {
 public:
  bool neg = false;
  void onTriggerEnter(Collider& other) override;
  /// The heading a wall of this kind gives a roach heading `yaw` (degrees 0..360), or `yaw` itself
  /// when the roach passes unturned.
  float turned(float yaw) const;
};

}  // namespace heft::game
