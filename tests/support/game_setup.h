#pragma once
// Set-up shared by the tests of game components: every engine and game type registered once, and
// the save store and the settings pointed at a fresh directory of the running test's own.

#include "engine/io/storage.h"
#include "engine/physics/register.h"
#include "engine/platform/localized_target.h"
#include "engine/platform/register.h"
#include "engine/render/register.h"
#include "engine/ui/image.h"
#include "engine/ui/register.h"
#include "engine/ui/text.h"
#include "game/register_game.h"
#include "tests/support/temp_dir.h"

namespace heft::test {

/// Registers the physics, render, interface, localization and game types (once per process).
inline void registerGameTestTypes() {
  static const bool done = [] {
    registerPhysicsTypes();
    registerRenderTypes();
    registerUiTypes();
    registerPlatformTypes();
    // Localized terms reach the interface's texts and pictures, as in the game.
    addLocalizedTarget<Text>(LocalizedKind::Text, [](Text& t, const std::string& s) { t.text = s; });
    addLocalizedTarget<Image>(LocalizedKind::Sprite, [](Image& i, const std::string& s) { i.sprite = s; });
    game::registerGameTypes();
    return true;
  }();
  (void)done;
}

/// A fresh directory for one test: the save goes to its data/, the settings to its config/.
class GameDirs : public TempDir {
 public:
  GameDirs() {
    storage::setDataDir(path() / "data");
    storage::setConfigDir(path() / "config");
  }
};

}  // namespace heft::test
