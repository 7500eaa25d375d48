// The real game, headless: picking a level from the level list starts playing it.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/save/new_save.h"
#include "game/save/save_format.h"

namespace heft::game {
namespace {
namespace fs = std::filesystem;

struct Printed {
  float pos[3] = {0, 0, 0};
  int active = -1;
};

// The n-th "PATH pos X Y Z euler ... active A" line printed for `path`.
bool printed(const std::string& out, const std::string& path, int n, Printed& p) {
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

class LevelListGame : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("heft-e2e-levels-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  void writeSave(const newSave& record) {
    const std::vector<uint8_t> bytes = encodeNewSave(record);
    std::ofstream(dir / "data" / "gamesave.save", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                          std::streamsize(bytes.size()));
  }
  bool readSave(newSave& out) {
    std::ifstream f(dir / "data" / "gamesave.save", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::string error;
    return decodeNewSaveFile(bytes, out, error);
  }
  int run(const std::string& script, std::string& out) {
    std::ofstream(dir / "script.txt") << script;
    const std::string cmd = std::string(HEFT_BIN) + " --headless --data-dir " + (dir / "data").string() + " --script " +
                            (dir / "script.txt").string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir;
};

TEST_F(LevelListGame, PressingAReachedLevelClosesTheListAndPlaysThatLevel) {
  newSave record = makeNewSave();
  record.levelsaves.set(1, 0, true);  // level 1 reached; level 0 is current
  writeSave(record);
  const std::string list = "game/uiCanvas/Level/box/list/content/";
  std::string out;
  const int code = run(
      "at 0.5 click game/uiCanvas/startInterface/levelButton\n"
      "at 1.5 print game/uiCanvas/Level\n"
      "at 1.6 click " + list + "lv2\n"      // not reached: pressing it does nothing
      "at 1.8 print game/uiCanvas/Level\n"
      "at 1.9 click " + list + "lv1\n"
      "at 2.6 print game/uiCanvas/Level\n"
      "at 3.3 print salami\n"
      "at 4.3 print salami\n"
      "at 4.3 print revive1_0\n"
      "at 4.3 print revive0_0\n"
      "at 4.3 print game/uiCanvas/PLAYUI/playui\n"
      "at 4.4 quit\n",
      out);
  ASSERT_EQ(code, 0) << out;
  Printed panel, before, after, start, playui;
  ASSERT_TRUE(printed(out, "game/uiCanvas/Level", 0, panel)) << out;
  EXPECT_EQ(panel.active, 1) << "the list opened";
  ASSERT_TRUE(printed(out, "game/uiCanvas/Level", 1, panel)) << out;
  EXPECT_EQ(panel.active, 1) << "a locked level keeps the list open";
  ASSERT_TRUE(printed(out, "game/uiCanvas/Level", 2, panel)) << out;
  EXPECT_EQ(panel.active, 0) << "the list closed";
  ASSERT_TRUE(printed(out, "game/uiCanvas/PLAYUI/playui", 0, playui)) << out;
  EXPECT_EQ(playui.active, 1) << "the play controls are up";
  ASSERT_TRUE(printed(out, "salami", 0, before)) << out;
  ASSERT_TRUE(printed(out, "salami", 1, after)) << out;
  ASSERT_TRUE(printed(out, "revive1_0", 0, start)) << "level 1 is built\n" << out;
  EXPECT_EQ(start.active, 1);
  EXPECT_NE(out.find("no object at 'revive0_0'"), std::string::npos) << "level 0 was taken down\n" << out;
  // The weapon flew to level 1's start and is now live: it falls under gravity near it.
  EXPECT_LT(after.pos[1], before.pos[1] - 1.f) << out;
  EXPECT_LT(std::hypot(after.pos[0] - start.pos[0], after.pos[2] - start.pos[2]), 3.f) << out;
  newSave saved;
  ASSERT_TRUE(readSave(saved));
  EXPECT_EQ(saved.nowlevel, 1);
}

}  // namespace
}  // namespace heft::game
