// The real game, headless: die in level 0 and come back through the revival.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;

struct Pose {
  float pos[3] = {0, 0, 0};
  int active = -1;
};

struct GameRun {
  int code = -1;
  std::string out;
  /// The n-th pose printed for `path` (0 first).
  bool pose(const std::string& path, int n, Pose& p) const {
    std::istringstream in(out);
    std::string line;
    float euler[3];
    while (std::getline(in, line)) {
      if (line.rfind(path + " pos ", 0) != 0) continue;
      if (n-- > 0) continue;
      return std::sscanf(line.c_str() + path.size(), " pos %f %f %f euler %f %f %f active %d", &p.pos[0], &p.pos[1],
                         &p.pos[2], &euler[0], &euler[1], &euler[2], &p.active) == 7;
    }
    return false;
  }
  /// Position in the output of the first line containing `text` (npos if none).
  size_t at(const std::string& text) const { return out.find(text); }
};

GameRun runGame(const std::string& script, const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("heft-e2e-checkpoints-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "script.txt") << script;
  std::string cmd = std::string(HEFT_BIN) + " --headless --data-dir " + (dir / "data").string() + " --script " +
                    (dir / "script.txt").string() + " 2>&1";
  GameRun r;
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  fs::remove_all(dir);
  return r;
}

TEST(CheckpointsGame, DyingInTheVoidAndRevivingPutsTheWeaponBackInPlay) {
  const std::string dead = "game/uiCanvas/playuiold/dead", panel = "game/uiCanvas/revive";
  GameRun r = runGame(
      "at 0.5 click game/uiCanvas/startInterface/play\n"
      "at 4.0 print salami\n"
      // Into the kill plane below level 0.
      "at 4.1 move salami 0 -8 0\n"
      "at 4.5 print salami\n"
      "at 5.0 print salami\n"
      "at 5.0 print " + dead + "\n"
      // The revive video's reward, as the ad flow delivers it.
      "at 5.2 call GameManager revive startRevive\n"
      "at 6.5 print " + panel + "\n"
      "at 6.5 print " + dead + "\n"
      "at 6.5 print salami\n"
      "at 6.6 click " + panel + "/box/confirm\n"
      "at 8.0 print salami\n"
      "at 8.0 print " + panel + "\n"
      "at 8.1 press left\n"
      "at 9.6 release left\n"
      "at 9.7 print salami\n"
      "at 9.8 quit\n",
      "revive");
  ASSERT_EQ(r.code, 0) << r.out;
  Pose playing, died, frozen, deadPanel, reviving, deadAfter, hovering, back, panelAfter, steered;
  ASSERT_TRUE(r.pose("salami", 0, playing)) << r.out;
  ASSERT_TRUE(r.pose("salami", 1, died)) << r.out;
  ASSERT_TRUE(r.pose("salami", 2, frozen)) << r.out;
  ASSERT_TRUE(r.pose(dead, 0, deadPanel)) << r.out;
  ASSERT_TRUE(r.pose(panel, 0, reviving)) << r.out;
  ASSERT_TRUE(r.pose(dead, 1, deadAfter)) << r.out;
  ASSERT_TRUE(r.pose("salami", 3, hovering)) << r.out;
  ASSERT_TRUE(r.pose("salami", 4, back)) << r.out;
  ASSERT_TRUE(r.pose(panel, 1, panelAfter)) << r.out;
  ASSERT_TRUE(r.pose("salami", 5, steered)) << r.out;

  EXPECT_NE(r.at("youdead"), std::string::npos) << r.out;
  EXPECT_EQ(deadPanel.active, 1) << "the death panel is shown";
  EXPECT_EQ(died.pos[1], frozen.pos[1]) << "the game is frozen after death";
  EXPECT_EQ(reviving.active, 1) << "the revival panel is shown";
  EXPECT_EQ(deadAfter.active, 0);
  // The weapon hovers above a spot recorded before death, on the course near the start.
  EXPECT_GT(hovering.pos[1], -1.f) << r.out;
  EXPECT_LT(std::hypot(hovering.pos[0] - playing.pos[0], hovering.pos[2] - playing.pos[2]), 6.f) << r.out;
  EXPECT_EQ(panelAfter.active, 0) << "the revival panel is gone after the confirm";
  EXPECT_GT(back.pos[1], -1.f) << "it rests on the course, not in the void";
  EXPECT_EQ(r.out.find("youdead", r.at("hey")), std::string::npos) << "no second death";
  float moved = std::hypot(steered.pos[0] - back.pos[0], steered.pos[2] - back.pos[2]);
  EXPECT_GT(moved, 0.3f) << "the steering works again\n" << r.out;
}

}  // namespace
