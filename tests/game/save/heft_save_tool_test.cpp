// heft-save: dump prints the record as JSON (both record classes), refuses unreadable files with one
// line on stderr and exit 1, and new writes a new record.

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/save/save_format.h"
#include "tests/fixtures/nrbf_oracle/oracle_client.h"
#include "tests/game/save/save_test_support.h"

namespace heft::testing {
namespace {

#ifdef HEFT_SAVE_TOOL
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// The command goes through a shell, so callers quote the paths inside args themselves. Standard
// output comes back through the pipe, while stderr goes to a file in the test's directory, which
// keeps the two streams apart for tests that check them separately.
ToolRun tool(const TempDataDir& dir, const std::string& args) {
  std::string errFile = dir.file("stderr.txt").string();
  std::string cmd = std::string("'") + HEFT_SAVE_TOOL + "' " + args + " 2>'" + errFile + "'";
  ToolRun r{};
  FILE* p = ::popen(cmd.c_str(), "r");
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // Reading the pipe to its end before pclose keeps a child with much output from blocking on a
  // full pipe. The stderr file is read only after this wait, when the child can add nothing more.
  int status = ::pclose(p);
  // Exit codes lie in 0 to 255, so -1 for an abnormal end cannot pass for an expected one.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::vector<uint8_t> err = fileBytes(errFile);
  r.err.assign(err.begin(), err.end());
  return r;
}

TEST(HeftSaveTool, DumpPrintsEveryFieldOfTheRecord) {
  TempDataDir dir;
  std::string file = dir.file("gamesave.save").string();
  writeBytes(file, game::encodeNewSave(variedRecord()));
  ToolRun r = tool(dir, "dump '" + file + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["class"], "newSave");
  EXPECT_EQ(j["nowsword"], 7);
  EXPECT_EQ(j["nowrevivePoint"], 3);
  EXPECT_EQ(j["nowlevel"], 9);
  // Only 647 below the int32 maximum, so a number narrowed or rounded on its way to JSON would
  // show here.
  EXPECT_EQ(j["coin"], 2147483000);
  EXPECT_EQ(j["star"], -5);
  EXPECT_EQ(j["reviveInLevel"].size(), 12u);
  EXPECT_EQ(j["reviveInLevel"][11], 101);
  ASSERT_EQ(j["swords"].size(), 15u);
  EXPECT_EQ(j["swords"][5]["name"], "ban\xC3\xA4na \xE9\xA6\x99\xE8\x95\x89");
  EXPECT_EQ(j["swords"][3]["unlock"], true);
  EXPECT_EQ(j["swords"][3]["hp"], 0);
  EXPECT_EQ(j["swords"][3]["force"], 41);
  ASSERT_EQ(j["levelsaves"].size(), 12u);
  ASSERT_EQ(j["levelsaves"][0].size(), 5u);
  EXPECT_EQ(j["levelsaves"][0][3], true);   // (0 * 5 + 3) % 3 == 0
  EXPECT_EQ(j["levelsaves"][0][1], false);
  ASSERT_EQ(j["starsaves"].size(), 12u);
  EXPECT_EQ(j["starsaves"][0][1], true);
}

TEST(HeftSaveTool, DumpShowsTheLegacyRecord) {
  TempDataDir dir;
  std::string file = dir.file("gamesave.save").string();
  writeBytes(file, game::encodeLegacySave(legacyRecord()));
  ToolRun r = tool(dir, "dump '" + file + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["class"], "Save");
  EXPECT_EQ(j["nowsword"], "roadcap");
  EXPECT_EQ(j["coin"], 321);
  EXPECT_EQ(j["revivesaves"][3], 3);
}

TEST(HeftSaveTool, UnreadableFilesExitOneWithOneLine) {
  TempDataDir dir;
  std::vector<uint8_t> torn = game::encodeNewSave(variedRecord());
  // Half the bytes give a file that exists but breaks off, while missing.save is never created, so
  // both ways of failing go through the same checks.
  torn.resize(torn.size() / 2);
  writeBytes(dir.file("torn.save").string(), torn);
  for (const std::string& name : {std::string("torn.save"), std::string("missing.save")}) {
    ToolRun r = tool(dir, "dump '" + dir.file(name).string() + "'");
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_TRUE(r.out.empty()) << name;
    // This must come before the newline check: for an empty string, find returns npos and size() -
    // 1 wraps to the same value, so the comparison below would pass.
    ASSERT_FALSE(r.err.empty()) << name;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << name << ": " << r.err;
  }
}

// A record with a member the game cannot map is shown as the game reads it, the member named.
TEST(HeftSaveTool, DumpNamesAMemberThatCannotBeMapped) {
  TempDataDir dir;
  std::vector<uint8_t> bytes = game::encodeNewSave(variedRecord());
  // The text to find is a length byte and the member name. The literal is split because "c" is a
  // hex digit, and "\x04c" would be read as one escape.
  const std::string name = "\x04" "coin";
  auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
  ASSERT_NE(at, bytes.end());
  *(at + 4) = 'X';  // "coiX"
  writeBytes(dir.file("damaged.save").string(), bytes);
  ToolRun r = tool(dir, "dump '" + dir.file("damaged.save").string() + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("newSave: missing member coin"), std::string::npos) << r.err;
  // Parsing without exceptions lets broken output fail the next assertion with the text shown.
  nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << r.out;
  EXPECT_EQ(j["coin"], 0);
  EXPECT_EQ(j["nowlevel"], variedRecord().nowlevel);
}

TEST(HeftSaveTool, NewWritesANewRecord) {
  TempDataDir dir;
  std::string file = dir.file("fresh.save").string();
  ToolRun r = tool(dir, "new '" + file + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  game::newSave out;
  std::string error;
  ASSERT_TRUE(game::decodeNewSaveFile(fileBytes(file), out, error)) << error;
  EXPECT_EQ(out, game::makeNewSave());
  // A command the tool does not know gives 2, distinct from the 1 of an unreadable file.
  EXPECT_EQ(tool(dir, "bogus").status, 2);
}
#endif

}  // namespace
}  // namespace heft::testing
