// The real game, headless: picking a level from the level list starts playing it.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/save/new_save.h"
#include "game/save/save_format.h"
#include "tests/app/game_run.h"

namespace heft::game {
namespace {

void writeSave(const std::filesystem::path& dataDir, const newSave& record) {
  std::filesystem::create_directories(dataDir);
  const std::vector<uint8_t> bytes = encodeNewSave(record);
  std::ofstream(dataDir / "gamesave.save", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool readSave(const std::filesystem::path& dataDir, newSave& out) {
  std::ifstream f(dataDir / "gamesave.save", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::string error;
  return decodeNewSaveFile(bytes, out, error);
}

TEST(LevelListGame, PressingAReachedLevelClosesTheListAndPlaysThatLevel) {
  e2e::RunDir run("levels-pick");
  newSave record = makeNewSave();
  record.levelsaves.set(1, 0, true);  // level 1 reached; level 0 is current
  writeSave(run.data(), record);
  const std::string list = "game/uiCanvas/Level/box/list/content/";
  const e2e::GameRun r = run.play(
      "at 0.5 click game/uiCanvas/startInterface/levelButton\n"
      "at 1.5 print game/uiCanvas/Level\n"
      "at 1.6 click " + list + "lv2\n"  // not reached: pressing it does nothing
      "at 1.8 print game/uiCanvas/Level\n"
      "at 1.9 click " + list + "lv1\n"
      "at 2.6 print game/uiCanvas/Level\n"
      "at 3.3 print salami\n"
      "at 4.3 print salami\n"
      "at 4.3 print revive1_0\n"
      "at 4.3 print revive0_0\n"
      "at 4.3 print game/uiCanvas/PLAYUI/playui\n"
      "at 4.4 quit\n");
  ASSERT_EQ(r.code, 0) << r.out;
  e2e::Pose panel, before, after, start, playui;
  ASSERT_TRUE(r.pose("game/uiCanvas/Level", 0, panel)) << r.out;
  EXPECT_EQ(panel.active, 1) << "the list opened";
  ASSERT_TRUE(r.pose("game/uiCanvas/Level", 1, panel)) << r.out;
  EXPECT_EQ(panel.active, 1) << "a locked level keeps the list open";
  ASSERT_TRUE(r.pose("game/uiCanvas/Level", 2, panel)) << r.out;
  EXPECT_EQ(panel.active, 0) << "the list closed";
  ASSERT_TRUE(r.pose("revive1_0", 0, start)) << "level 1 is built\n" << r.out;
  EXPECT_EQ(start.active, 1);
  EXPECT_TRUE(r.saw("no object at 'revive0_0'")) << "level 0 was taken down\n" << r.out;
  ASSERT_TRUE(r.pose("game/uiCanvas/PLAYUI/playui", 0, playui)) << r.out;
  EXPECT_EQ(playui.active, 1) << "the play controls are up";
  // The weapon flew to level 1's start and is now live: it falls under gravity there.
  ASSERT_TRUE(r.pose("salami", 0, before)) << r.out;
  ASSERT_TRUE(r.pose("salami", 1, after)) << r.out;
  EXPECT_LT(after.pos[1], before.pos[1] - 1.f) << r.out;
  EXPECT_LT(std::hypot(after.pos[0] - start.pos[0], after.pos[2] - start.pos[2]), 3.f) << r.out;
  newSave saved;
  ASSERT_TRUE(readSave(run.data(), saved));
  EXPECT_EQ(saved.nowlevel, 1);
}

}  // namespace
}  // namespace heft::game
