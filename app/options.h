#pragma once
// Command-line options of the heft executable.

#include <optional>
#include <string>
#include <vector>

namespace heft::app {

struct Options {
  std::string describe;           // --describe TYPE: print a component type's fields and exit
  bool headless = false;          // no window, no sound device; fixed 1/60 s frames, as fast as possible
  long frames = -1;               // quit after this many frames (-1: run until quit)
  std::string dataDir;            // persistent data directory override
  std::string assetDir;           // asset root override
  std::string screenshot;         // write the last frame as PNG and exit
  int width = 1280, height = 720; // window size
  bool sizeGiven = false;         // --size was on the command line (else the preferences' size)
  bool stats = false;             // frame-time overlay
  std::string script;             // scripted actions (tests, bug reports)
  std::string language;           // device language override
  std::string ads = "fill";       // local ad network fill: fill, none, random
  float adSeconds = 5;            // rewarded video length
  bool benchRender = false;       // render benchmark
  std::string scene;              // scene file (under scenes/, no .json) opened in place of the game scene
  std::string record;             // write what the player does to this replay file
  std::string replay;             // play this replay file back and print how it ended
  int benchLevel = -1;            // level benchmark on this level (-1: play)
  bool unpaced = false;           // no vsync and no frame cap, whatever the game asks (benchmarks)
  bool fixedSteps = false;        // in a window too, every frame is 1/60 s of game time (benchmarks: the same frames each run)
  bool fullscreen = false;        // start in desktop fullscreen
  std::string shadows;            // shadow quality: low, medium, high ("" = the preferences' or medium)
  bool help = false, version = false;
};

/// Parses argv; on a bad flag returns nullopt and sets `error` to one line naming it.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
/// The --help text.
std::string usage();

/// --describe TYPE: prints the registered component type's fields and methods; 0, or 2 if unknown.
int describeComponent(const std::string& type);

}  // namespace heft::app
