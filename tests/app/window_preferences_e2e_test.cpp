// The real game in a window (offscreen EGL): the window opens as it was left (size and
// fullscreen kept in the preferences), --size wins over the kept size, and the steering keys
// come from the preferences.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "tests/app/game_run.h"

namespace heft::game {
namespace {

// The game in a window on the offscreen driver. In sanitizer builds the GL driver is unloaded before
// the leak checker reports, so its own leaks come out nameless and cannot be suppressed: the check
// is left to the headless runs and the in-process window tests (which keep the driver loaded).
std::string windowedGame(const e2e::RunDir& run) {
  return "SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 ASAN_OPTIONS=detect_leaks=0 HEFT_CONFIG_DIR=" +
         (run.dir() / "config").string() + " " + HEFT_BIN + " --data-dir " + run.data().string() + " --script " +
         (run.dir() / "script.txt").string();
}

// Size of a PNG the game wrote, or 0 x 0.
std::pair<int, int> pngSize(const std::filesystem::path& file) {
  int w = 0, h = 0, n = 0;
  if (!stbi_info(file.c_str(), &w, &h, &n)) return {0, 0};
  return {w, h};
}

// An int preference as the game left it in its settings file, or -1.
int keptInt(const e2e::RunDir& run, const std::string& key) {
  std::ifstream in(run.dir() / "config" / "settings.json");
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.contains("settings") || !j["settings"].contains(key)) return -1;
  return j["settings"][key].value("int", -1);
}

TEST(WindowPreferences, TheWindowOpensAsItWasLeftAndSizeOnTheCommandLineWins) {
  e2e::RunDir run("window-prefs");
  auto windowed = [&](const std::string& args, const std::string& shot) {
    std::ofstream(run.dir() / "script.txt") << "at 0.3 screenshot " + (run.dir() / shot).string() + "\nat 0.5 quit\n";
    return e2e::RunDir::run(windowedGame(run) + " " + args);
  };
  e2e::GameRun r = windowed("--size 640x400", "first.png");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(pngSize(run.dir() / "first.png"), std::make_pair(640, 400)) << r.out;
  EXPECT_EQ(keptInt(run, "windowWidth"), 640);
  EXPECT_EQ(keptInt(run, "windowHeight"), 400);
  EXPECT_NE(keptInt(run, "fullscreen"), 1);

  r = windowed("", "second.png");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(pngSize(run.dir() / "second.png"), std::make_pair(640, 400)) << "opened at the kept size\n" << r.out;

  r = windowed("--size 500x300", "third.png");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(pngSize(run.dir() / "third.png"), std::make_pair(500, 300)) << "--size wins\n" << r.out;
  EXPECT_EQ(keptInt(run, "windowWidth"), 500);
}

TEST(WindowPreferences, AnUnknownSteeringKeyIsReportedAndTheDefaultKept) {
  e2e::RunDir run("window-keys");
  std::filesystem::create_directories(run.dir() / "config");
  std::ofstream(run.dir() / "config" / "settings.json")
      << R"({"format": 1, "settings": {"keyLeft": {"string": "NoSuchKey"}, "keyRight": {"string": "L"}}})";
  std::ofstream(run.dir() / "script.txt") << "at 0.3 quit\n";
  const e2e::GameRun r = e2e::RunDir::run(windowedGame(run));
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(r.saw("no key named 'NoSuchKey' to steer left; using A")) << r.out;
  EXPECT_FALSE(r.saw("to steer right")) << "L is a key\n" << r.out;
}

}  // namespace
}  // namespace heft::game
