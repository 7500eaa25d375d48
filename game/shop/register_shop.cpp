#include "game/shop/register_shop.h"

#include "engine/assets/reflect.h"

namespace heft::game {

void registerShopTypes() {}

}  // namespace heft::game
