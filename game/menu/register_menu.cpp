#include "game/menu/register_menu.h"

#include "engine/assets/reflect.h"

namespace heft::game {

void registerMenuTypes() {}

}  // namespace heft::game
