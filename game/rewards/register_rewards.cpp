#include "game/rewards/register_rewards.h"

#include "engine/assets/reflect.h"
#include "game/rewards/coin_counter.h"

namespace heft::game {

void registerRewardTypes() {
  TypeBuilder<showcoin>("showcoin").field("text", &showcoin::text).field("w", &showcoin::w).field("nsm", &showcoin::nsm);
}

}  // namespace heft::game
