#pragma once
// The real game, headless, in one call: the same project settings, scenes, modules and services
// as `heft --headless`, with the save and preferences in a directory of the caller's. For tools
// that play the game from code (the player model).

#include <filesystem>
#include <memory>
#include <string>

namespace heft {
class World;
}

namespace heft::app {

/// Builds the headless game world and loads the game scene (index 1) at once, skipping the logo.
/// Saves go to `dataDir`, preferences to `dataDir`/config. With `record`, a ReplayRecorder module
/// records what is done in the game scene. Nullptr with `error` on failure.
std::unique_ptr<World> makeHeadlessGame(const std::filesystem::path& dataDir, std::string& error, bool record = false);

}  // namespace heft::app
