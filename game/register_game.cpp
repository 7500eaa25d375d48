/*
 * Runs the registration function of each game subsystem in a fixed order, and does so once per
 * process. The types themselves are named in those functions.
 */
#include "game/register_game.h"

#include "game/ads/register_ads.h"
#include "game/camera/register_camera.h"
#include "game/checkpoints/register_checkpoints.h"
#include "game/feedback/register_feedback.h"
#include "game/flow/register_flow.h"
#include "game/level_objects/register_level_objects.h"
#include "game/menu/register_menu.h"
#include "game/sword/register_sword.h"
#include "game/sword/register_weapon_addons.h"
#include "game/rewards/register_rewards.h"
#include "game/save/register_save.h"
#include "game/shop/register_shop.h"
#include "game/ui/register_ui.h"

namespace heft::game {

void registerGameTypes() {
  static bool done = false;
  if (done) return;
  // Set before the calls below, so that a nested call to this function would return at once
  // instead of registering types twice.
  done = true;
  registerSaveTypes();
  registerGameUiTypes();
  registerSwordTypes();
  registerWeaponAddonTypes();
  registerCameraTypes();
  registerFlowTypes();
  registerCheckpointTypes();
  registerRewardTypes();
  registerShopTypes();
  registerMenuTypes();
  registerAdTypes();
  registerLevelObjectTypes();
  registerFeedbackTypes();
}

}  // namespace heft::game
