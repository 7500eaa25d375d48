#include "game/ads/register_ads.h"

#include "engine/assets/reflect.h"

namespace heft::game {

void registerAdTypes() {}

}  // namespace heft::game
