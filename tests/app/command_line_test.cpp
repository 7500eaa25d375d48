// The heft executable: flags, exit codes and the one-line errors.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include "app/options.h"

namespace {

// Checks the command line at two levels. The CommandLine tests start the built executable through
// a shell and judge it by exit code and printed text, while the Options tests call the parser
// directly and read the fields or the error it returns. The process tests share the two helpers
// below: one runs the program to its end, the other gives it an empty directory to work in.
struct ProcessResult {
  int code;
  std::string output;
};

ProcessResult run(const std::string& args) {
  // The arguments go to the shell unquoted, so "--frames ten" arrives as two arguments, and a path
  // with a space would be split too. Error output is merged in, since the tests read both streams
  // as one text.
  std::string cmd = std::string(HEFT_BIN) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 512> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  int status = pclose(p);
  // pclose returns a wait status, not the exit code, so it has to be unpacked; a process ended by
  // a signal gives -1, which also fails the tests that expect 0.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::filesystem::path tempDir(const std::string& name) {
  // The process id keeps test runs going on at the same time apart. Within one process a repeated
  // name wipes the earlier directory, so each test needs its own.
  auto d = std::filesystem::temp_directory_path() / ("heft-app-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

TEST(CommandLine, HeadlessRunOfSceneZeroExitsCleanly) {
  auto dir = tempDir("run");
  ProcessResult r = run("--headless --frames 120 --data-dir " + dir.string());
  EXPECT_EQ(r.code, 0) << r.output;
}

TEST(CommandLine, HelpAndVersion) {
  ProcessResult h = run("--help");
  EXPECT_EQ(h.code, 0);
  EXPECT_NE(h.output.find("--headless"), std::string::npos);
  ProcessResult v = run("--version");
  EXPECT_EQ(v.code, 0);
  // rfind from position 0 can only match at the start, so this means "begins with".
  EXPECT_EQ(v.output.rfind("heft ", 0), 0u);
}

TEST(CommandLine, BadFlagsFailWithOneLine) {
  for (const char* args : {"--bogus", "--frames", "--frames ten", "--size 12", "--ads=maybe", "--ad-seconds -1"}) {
    SCOPED_TRACE(args);
    ProcessResult r = run(args);
    EXPECT_NE(r.code, 0);
    // Counts line ends over both streams, so an extra log line or a usage text fails this as well.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_EQ(r.output.rfind("heft: ", 0), 0u) << r.output;
  }
}

TEST(CommandLine, MissingOrBrokenSceneIsAFatalErrorWithAClearLine) {
  auto dir = tempDir("assets");
  // First the project names a scene that has no file; further down the file exists but holds an
  // unknown component type. The temporary stream closes at the end of the statement, so the text
  // is on disk before the program starts.
  std::ofstream(dir / "project.json") << R"({"scenes": ["gone"]})";
  ProcessResult r = run("--headless --frames 1 --assets " + dir.string());
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.output.find("heft: scene 0 could not be read"), std::string::npos) << r.output;

  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes/gone.json") << R"({"objects": [{"name": "a", "components": [{"type": "Nope"}]}]})";
  r = run("--headless --frames 1 --assets " + dir.string());
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.output.find("scenes/gone.json: object 'a': unknown component type 'Nope'"), std::string::npos) << r.output;
}

TEST(Options, ParsesValuesInBothForms) {
  std::string err;
  auto o = heft::app::parseOptions({"--frames", "30", "--size=640x360", "--ads=none", "--ad-seconds", "2.5", "--headless"}, err);
  ASSERT_TRUE(o) << err;
  EXPECT_EQ(o->frames, 30);
  EXPECT_EQ(o->width, 640);
  EXPECT_EQ(o->height, 360);
  EXPECT_EQ(o->ads, "none");
  EXPECT_FLOAT_EQ(o->adSeconds, 2.5f);
  EXPECT_TRUE(o->headless);
}

TEST(Options, ReadsTheRenderersFlagsAndRejectsBadValues) {
  std::string err;
  auto o = heft::app::parseOptions({"--screenshot", "out.png", "--frames", "5", "--size", "640x360", "--stats",
                                    "--shadows", "high", "--fullscreen"},
                                   err);
  ASSERT_TRUE(o) << err;
  EXPECT_EQ(o->screenshot, "out.png");
  EXPECT_EQ(o->frames, 5);
  EXPECT_EQ(o->width, 640);
  EXPECT_EQ(o->height, 360);
  EXPECT_TRUE(o->sizeGiven);
  EXPECT_TRUE(o->stats);
  EXPECT_EQ(o->shadows, "high");
  EXPECT_TRUE(o->fullscreen);

  // Near misses as well as plain errors: "640x360x" and "2x" begin with a valid value, so a parser
  // that stops at the first bad character would accept them.
  const std::vector<std::vector<std::string>> bad = {
      {"--size", "640"},   {"--size", "0x0"},    {"--size", "640x360x"}, {"--size", "99999x10"}, {"--frames", "-1"},
      {"--frames", "2x"},  {"--screenshot"},     {"--screenshot", ""},   {"--shadows", "ultra"}, {"--shadows"},
      {"--stats=yes"},     {"--bench-level", "12"}};
  for (const auto& b : bad) {
    // Fresh for each row, so a message left by an earlier row cannot satisfy the check below.
    std::string e;
    EXPECT_FALSE(heft::app::parseOptions(b, e)) << b[0] << (b.size() > 1 ? " " + b[1] : "");
    EXPECT_FALSE(e.empty()) << b[0];
    EXPECT_EQ(e.find('\n'), std::string::npos) << "one line: " << e;
  }
}

}  // namespace
