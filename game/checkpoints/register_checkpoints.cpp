#include "game/checkpoints/register_checkpoints.h"

#include "engine/assets/reflect.h"

namespace heft::game {

void registerCheckpointTypes() {}

}  // namespace heft::game
