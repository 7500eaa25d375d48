#pragma once
// toolkitSandbox: the toolkit's show room (scenes/sandbox/toolkit.json). On start it opens two
// popups, stacks alerts (a fourth is refused), plays a frame animation, fills and drains a pool
// and runs the flicker effects; a ring hops to random places of the screen (away from the flicker
// sprite) and dots to random places on its edges; `status` reports what happened.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/toolkit/animation/frame_animation.h"
#include "game/toolkit/pool/base_pool.h"

namespace Tolva {

class toolkitSandbox : public heft::Behaviour {
 public:
  heft::Ref<AnimationKit::FrameAnimation> animation;
  heft::Ref<Common::Pool::BasePool> pool;
  heft::Ref<heft::GameObject> poolItems;
  heft::Ref<heft::SpriteRenderer> flickerSprite;
  heft::Ref<heft::CanvasGroup> pulse;
  heft::Ref<heft::Text> status;
  /// Hops to a random point of the screen every `hopSeconds` (kept `hopMargin` pixels inside).
  heft::Ref<heft::Transform> hopper;
  /// Its children go to random points on the screen's edges at each hop.
  heft::Ref<heft::GameObject> edgeDots;
  float hopSeconds = 0.8f;
  heft::Vec2 hopMargin{200, 200};

  void start() override;
  void update() override;
  /// Opens the two popups again.
  void openPopups();
  /// Drops three alerts and tries a fourth.
  void alerts();
  /// Flickers the sprite twice.
  void flicker();

  int refusedAlerts = 0;
  int flickersDone = 0;
  int hops = 0;

 private:
  heft::Routine cyclePool();
  heft::Routine hop();
  std::string popupLine_, alertLine_, poolLine_, hopLine_;
};

}  // namespace Tolva
