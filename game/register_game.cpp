#include "game/register_game.h"

#include "game/flow/register_flow.h"
#include "game/save/register_save.h"
#include "game/ui/register_ui.h"

namespace heft::game {

void registerGameTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  registerSaveTypes();
  registerGameUiTypes();
  registerFlowTypes();
}

}  // namespace heft::game
