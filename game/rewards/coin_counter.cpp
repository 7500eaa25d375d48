#include "game/rewards/coin_counter.h"

#include <string>

#include "engine/core/game_object.h"

namespace heft::game {

void showcoin::start() { text = gameObject()->getComponent<Text>(); }

void showcoin::update() {
  w -= time().deltaTime;
  if (w > 0) return;
  w = 0.2f;
  if (!text || !nsm) return;
  // The string is rebuilt only when the count changed.
  if (int coins = nsm->nowsave.coin; coins != shown_ || text->text.empty()) {
    shown_ = coins;
    text->text = std::to_string(coins);
  }
}

}  // namespace heft::game
