#pragma once
// The game's engine modules and services, added to a world in one place and in frame order, for
// both ways the game runs: `heft` itself (app/game_app.cpp: a window or --headless, scripts,
// replays) and the headless game that tools play from code (app/headless_game.cpp). Stored
// replays are solved by one and replayed by the other, so both must build the very same game.

#include <string>
#include <vector>

#include "app/replay.h"
#include "app/script.h"
#include "engine/platform/platform_options.h"
#include "engine/render/render_options.h"

namespace heft {
class World;
struct ProjectSettings;
}  // namespace heft

namespace heft::app {

/// What differs between the runs of the game.
struct GameModules {
  /// The renderer: a window, or headless.
  RenderSettings render;
  /// Runs `script` (a --script file's actions) from the renderer's frame on.
  bool runScript = false;
  std::vector<ScriptAction> script;
  /// The scene the script's times count from.
  int scriptStartScene = 0;
  /// Records what is done in the game scene (a ReplayRecorder module).
  bool record = false;
  /// Plays this replay (a ReplayPlayer module); nullptr for none.
  const Replay* replay = nullptr;
  /// The sound device is opened (else sounds are mixed into nothing); in the background if asked.
  bool audioOutput = false;
  bool audioInBackground = false;
  /// The platform's flags (ad fill, language, data directory).
  PlatformOptions platform;
};

/// The modules of a run that its caller drives after the assembly.
struct GameModuleHandles {
  ReplayRecorder* recorder = nullptr;
  ReplayPlayer* player = nullptr;
};

/// Adds the game's modules to `world` in frame order (renderer, script, replay recorder and
/// player, the app bridge, platform services, audio, physics, interface, tweens) and applies the
/// platform's flags. False with `error` when the renderer cannot start.
bool addGameModules(World& world, const ProjectSettings& project, GameModules settings, GameModuleHandles& made,
                    std::string& error);

}  // namespace heft::app
