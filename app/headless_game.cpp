/*
 * Assembles a playable world step by step: directories, types, world, project settings, scene
 * source, modules, then the game scene. A step that fails returns nullptr, and the unique_ptr
 * frees whatever part of the world was built.
 */
#include "app/headless_game.h"

#include <system_error>

#include "app/game_modules.h"
#include "app/register_types.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/world.h"
#include "engine/io/storage.h"

namespace heft::app {

std::unique_ptr<World> makeHeadlessGame(const std::filesystem::path& dataDir, std::string& error, bool record) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    error = "cannot make the data directory " + dataDir.string() + ": " + ec.message();
    return nullptr;
  }
  // Set before the world and its services exist, so none of them can open files in another
  // directory first.
  storage::setDataDir(dataDir);
  storage::setConfigDir(dataDir / "config");
  registerAllTypes();
  auto world = std::make_unique<World>();
  world->setLoadsFinishInTheirFrame(true);
  const ProjectSettings& project = Assets::of(*world).project();
  world->time().fixedDeltaTime = project.fixedDeltaTime;
  world->time().maxDeltaTime = project.maxDeltaTime;
  // Scene index 1 is loaded below, so a list with a single scene is refused here.
  if (project.scenes.size() < 2) {
    error = "the project lists no game scene";
    return nullptr;
  }
  world->setSceneSource(std::make_unique<FileSceneSource>(project.scenes));
  GameModules modules;
  modules.render.headless = true;
  modules.record = record;
  modules.platform.dataDir = dataDir;
  GameModuleHandles made;
  if (!addGameModules(*world, project, std::move(modules), made, error)) return nullptr;
  if (!world->loadSceneNow(1, &error)) return nullptr;
  return world;
}

}  // namespace heft::app
