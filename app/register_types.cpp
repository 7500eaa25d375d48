#include "app/register_types.h"

#include "engine/audio/register.h"
#include "engine/physics/register.h"
#include "engine/platform/localized_target.h"
#include "engine/platform/register.h"
#include "engine/render/register.h"
#include "engine/tween/register.h"
#include "engine/ui/image.h"
#include "engine/ui/register.h"
#include "engine/ui/text.h"
#include "game/register_game.h"
#include "game/toolkit/register_toolkit.h"

namespace heft::app {

void registerAllTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  registerPhysicsTypes();
  registerRenderTypes();
  registerUiTypes();
  registerTweenTypes();
  registerAudioTypes();
  registerPlatformTypes();
  // Localized terms reach the interface's texts and pictures.
  addLocalizedTarget<Text>(LocalizedKind::Text, [](Text& t, const std::string& s) { t.text = s; });
  addLocalizedTarget<Image>(LocalizedKind::Sprite, [](Image& i, const std::string& s) { i.sprite = s; });
  game::registerGameTypes();
  Tolva::registerToolkitTypes();  // a library for future game code; loaded by toolkit scenes
}

}  // namespace heft::app
