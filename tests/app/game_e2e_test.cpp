// The real game, headless, driven by scripts as a player would drive it.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
  float euler[3] = {0, 0, 0};
  int active = -1;
};

struct GameRun {
  int code = -1;
  std::string out;
  /// The pose printed for `path` the n-th time (0 first).
  bool pose(const std::string& path, int n, Pose& p) const {
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind(path + " pos ", 0) != 0) continue;
      if (n-- > 0) continue;
      return std::sscanf(line.c_str() + path.size(), " pos %f %f %f euler %f %f %f active %d", &p.pos[0], &p.pos[1],
                         &p.pos[2], &p.euler[0], &p.euler[1], &p.euler[2], &p.active) == 7;
    }
    return false;
  }
};

GameRun play(const std::string& script, const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("heft-e2e-" + name + "-" + std::to_string(::getpid()));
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

TEST(Game, PressPlayHoldLeftAndTheWeaponTurnsAndMoves) {
  GameRun r = play(
      "at 0.5 click game/uiCanvas/startInterface/play\n"
      "at 1.5 print salami\n"
      "at 1.6 press left\n"
      "at 3.6 release left\n"
      "at 3.7 print salami\n"
      "at 3.8 quit\n",
      "steer");
  ASSERT_EQ(r.code, 0) << r.out;
  Pose before, after;
  ASSERT_TRUE(r.pose("salami", 0, before)) << r.out;
  ASSERT_TRUE(r.pose("salami", 1, after)) << r.out;
  float moved = 0, turned = 0;
  for (int i = 0; i < 3; ++i) {
    moved += (after.pos[i] - before.pos[i]) * (after.pos[i] - before.pos[i]);
    float d = std::abs(after.euler[i] - before.euler[i]);
    turned = std::max(turned, std::min(d, 360 - d));
  }
  EXPECT_GT(std::sqrt(moved), 0.3f) << r.out;
  EXPECT_GT(turned, 20.f) << r.out;
}

TEST(Game, BackKeyInTheMainMenuAsksThenQuits) {
  GameRun r = play(
      "at 0.5 key escape\n"
      "at 1.0 key escape\n"
      "at 5 print GameManager\n",  // never reached: the second press quits
      "back");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("Click again to Exit"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("GameManager pos"), std::string::npos) << "the game quit on the second press";
}

TEST(Game, SettingsFreezeTheGameAndHomeComesBack) {
  GameRun r = play(
      "at 0.5 click game/uiCanvas/startInterface/settingButton\n"
      "at 1.0 print game/uiCanvas/setting2\n"
      "at 1.2 click game/uiCanvas/setting2/box/home\n"
      "at 2.0 print game/uiCanvas/setting2\n"
      "at 2.0 print game/uiCanvas/startInterface\n"
      "at 2.1 quit\n",
      "settings");
  ASSERT_EQ(r.code, 0) << r.out;
  Pose open, closed, menu;
  ASSERT_TRUE(r.pose("game/uiCanvas/setting2", 0, open)) << r.out;
  ASSERT_TRUE(r.pose("game/uiCanvas/setting2", 1, closed)) << r.out;
  ASSERT_TRUE(r.pose("game/uiCanvas/startInterface", 0, menu)) << r.out;
  EXPECT_EQ(open.active, 1);
  EXPECT_EQ(closed.active, 0);
  EXPECT_EQ(menu.active, 1);
  EXPECT_NE(r.out.find("setin"), std::string::npos);
  EXPECT_NE(r.out.find("setout"), std::string::npos);
}

}  // namespace
