#include "game/rewards/coin_counter.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"

namespace heft::game {

void showcoin::start() { text = gameObject()->getComponent<Text>(); }

void showcoin::update() {
  w -= time().deltaTime;
  if (w > 0) return;
  w = 0.2f;
  if (!text || !nsm) return;
  // The string is rebuilt only when the count changed; a change (not the first showing) pops the
  // counter from 1.2 back to its size, on real time so that it shows while the game is frozen.
  if (int coins = nsm->nowsave.coin; coins != shown_ || text->text.empty()) {
    bool changed = shown_ >= 0 && coins != shown_;
    shown_ = coins;
    text->text = std::to_string(coins);
    if (changed) {
      Transform& t = *gameObject()->transform();
      t.setLocalScale(Vec3(1.2f));
      tween::scale(t, 1.f, 0.2f).setUnscaled(true);
    }
  }
}

}  // namespace heft::game
