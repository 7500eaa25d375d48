#include "game/register_game.h"

#include "game/camera/register_camera.h"
#include "game/flow/register_flow.h"
#include "game/sword/register_sword.h"
#include "game/save/register_save.h"
#include "game/ui/register_ui.h"

namespace heft::game {

void registerGameTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  registerSaveTypes();
  registerGameUiTypes();
  registerSwordTypes();
  registerCameraTypes();
  registerFlowTypes();
}

}  // namespace heft::game
