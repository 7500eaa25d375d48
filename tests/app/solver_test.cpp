// The solver: a game forked between slices goes on exactly as the same controls played from the
// start, and as a game rebuilt from its replay (the beam search's saved states are exact); a small
// search reaches level 0's flag with a replay that heft plays to the flag; a level or weapon that
// does not exist is a clear error.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/heft_solve/beam_search.h"
#include "app/heft_solve/solver_game.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/io/storage.h"
#include "game/sword/sword_manager.h"
#include "tests/app/game_run.h"

namespace heft::e2e {
namespace {
using app::solve::Control;
using app::solve::SolverGame;
namespace fs = std::filesystem;

constexpr int kSlice = 20;
// Flips, turns and waits that carry the salami some way along level 0, then more of them.
const Control kBefore[] = {Control::Left, Control::Left, Control::None, Control::Both, Control::Right,
                           Control::None, Control::Left, Control::Left, Control::None, Control::Left};
const Control kAfter[] = {Control::Left, Control::None, Control::Right, Control::Right, Control::Left, Control::Left,
                          Control::Both, Control::None, Control::Left, Control::Left, Control::None, Control::None};

app::ReplayStart level0() {
  app::ReplayStart s;
  s.level = 0;
  s.weapon = "salami";
  return s;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// "<digest> <along>" of a game after the slices of kAfter.
std::string playAfter(SolverGame& g) {
  for (Control c : kAfter) g.playSlice(c, kSlice);
  const app::solve::Look l = g.look();
  return std::to_string(l.digest) + " " + std::to_string(l.along);
}

TEST(SolverGame, AForkedGameGoesOnExactlyAsTheSameControlsFromTheStart) {
  RunDir dir("solver-fork");
  // In a child: play kBefore, fork, and play kAfter in both the copy and the original.
  const std::string out = app::solve::inChild([&] {
    log::setConsoleLevel(LogLevel::Error);
    std::string error;
    auto g = SolverGame::start(level0(), dir.dir() / "a", error);
    if (!g) return "error " + error;
    for (Control c : kBefore) g->playSlice(c, kSlice);
    const app::solve::Look atFork = g->look();
    const std::string replayAtFork = app::writeReplay(g->replay());
    const std::string forked = app::solve::inChild([&] {
      storage::setDataDir(dir.dir() / "b");
      const std::string end = playAfter(*g);
      return end + "\n" + app::writeReplay(g->replay());
    });
    const std::string unforked = playAfter(*g);
    return std::to_string(atFork.digest) + " " + std::to_string(g->offerFrames()) + " " + std::to_string(g->tapped()) + "\n" +
           unforked + "\n" + replayAtFork + "=====\n" + forked;
  });
  ASSERT_EQ(out.rfind("error ", 0), std::string::npos) << out;
  const size_t cut = out.find("=====\n");
  ASSERT_NE(cut, std::string::npos) << out;
  const std::vector<std::string> head = lines(out.substr(0, cut));
  const std::vector<std::string> copy = lines(out.substr(cut + 6));
  ASSERT_GE(head.size(), 3u);
  ASSERT_GE(copy.size(), 2u) << "the forked copy reported nothing";
  std::istringstream fork(head[0]);
  uint64_t digestAtFork = 0;
  int offerFrames = 0, tapped = 0;
  fork >> digestAtFork >> offerFrames >> tapped;
  const std::string unforked = head[1];
  const std::string forked = copy[0];
  EXPECT_EQ(forked, unforked) << "the fork and the original went different ways";
  EXPECT_NE(unforked.substr(0, unforked.find(' ')), std::to_string(digestAtFork)) << "the slices after the fork changed nothing";
  EXPECT_GT(std::atof(unforked.substr(unforked.find(' ') + 1).c_str()), 1.5) << "the salami got along the course";

  // The copy's replay, played from the start in a fresh process, ends in the very same state.
  std::string forkedReplayText;
  for (size_t i = 1; i < copy.size(); ++i) forkedReplayText += copy[i] + "\n";
  app::Replay forkedReplay;
  std::string error;
  ASSERT_TRUE(app::parseReplay(forkedReplayText, forkedReplay, error)) << error;
  EXPECT_GE(forkedReplay.events.size(), 8u) << "the controls were recorded";
  const std::string replayed = app::solve::inChild([&] {
    log::setConsoleLevel(LogLevel::Error);
    app::RunEnd end;
    uint64_t digest = 0;
    std::string why;
    if (!app::solve::playReplay(forkedReplay, dir.dir() / "c", end, digest, why)) return "error " + why;
    return std::to_string(digest);
  });
  EXPECT_EQ(replayed, forked.substr(0, forked.find(' ')));

  // A game rebuilt from the replay at the fork goes on to the same state too.
  std::string prefixText;
  for (size_t i = 2; i < head.size(); ++i) prefixText += head[i] + "\n";
  app::Replay prefix;
  ASSERT_TRUE(app::parseReplay(prefixText, prefix, error)) << error;
  const std::string rebuilt = app::solve::inChild([&] {
    log::setConsoleLevel(LogLevel::Error);
    std::string why;
    auto g = SolverGame::rebuild(prefix, offerFrames, tapped != 0, dir.dir() / "d", why);
    if (!g) return "error " + why;
    const std::string at = std::to_string(g->look().digest);
    const std::string end = playAfter(*g);
    return at + "\n" + end + "\n" + app::writeReplay(g->replay());
  });
  const std::vector<std::string> r = lines(rebuilt);
  ASSERT_GE(r.size(), 3u) << rebuilt;
  EXPECT_EQ(r[0], std::to_string(digestAtFork)) << "rebuilt, it stands where it was";
  EXPECT_EQ(r[1], unforked) << "and goes on the same way";
  std::string rebuiltReplay;
  for (size_t i = 2; i < r.size(); ++i) rebuiltReplay += r[i] + "\n";
  EXPECT_EQ(rebuiltReplay, forkedReplayText) << "with the same replay, taps included";
}

TEST(SolverGame, AStartedGameHasNothingAForkWouldBreak) {
  RunDir dir("solver-forkable");
  const std::string out = app::solve::inChild([&] {
    log::setConsoleLevel(LogLevel::Error);
    std::string error;
    auto g = SolverGame::start(level0(), dir.dir() / "data", error);
    if (!g) return "error " + error;
    g->playSlice(Control::Left, kSlice);  // a save written on the way holds nothing open either
    return std::to_string(app::solve::threadCount()) + " threads, open: '" + app::solve::openFileUnder(dir.dir() / "data") + "'";
  });
  EXPECT_EQ(out, "1 threads, open: ''") << "no sound device thread, no background load, no file kept open in the data directory";
}

TEST(SolverGame, TheDigestSeesTheSmallestChange) {
  RunDir dir("solver-digest");
  const std::string out = app::solve::inChild([&] {
    log::setConsoleLevel(LogLevel::Error);
    std::string error;
    auto g = SolverGame::start(level0(), dir.dir(), error);
    if (!g) return "error " + error;
    g->playSlice(Control::Left, kSlice);
    World& w = g->world();
    const uint64_t before = app::solve::stateDigest(w);
    const uint64_t again = app::solve::stateDigest(w);
    auto* sm = w.find("GameManager")->getComponent<game::swordManager>();
    Transform& t = *sm->playingsword.get()->transform();
    const Vec3 p = t.position();
    t.setPosition(Vec3(std::nextafter(p.x, 1e9f), p.y, p.z));
    const uint64_t nudged = app::solve::stateDigest(w);
    t.setPosition(p);
    const uint64_t back = app::solve::stateDigest(w);
    return std::string(before == again ? "same" : "differs") + " " + (nudged != before ? "differs" : "same") + " " +
           (back == before ? "same" : "differs");
  });
  EXPECT_EQ(out, "same differs same") << "looked at twice, moved by the least a float can move, moved back";
}

std::string lineWith(const GameRun& r, const std::string& start) {
  const size_t at = r.out.find(start);
  if (at == std::string::npos) return {};
  return r.out.substr(at, r.out.find('\n', at) - at);
}

TEST(HeftSolve, SolvesLevelZeroWithAReplayThatHeftPlaysToTheFlag) {
  RunDir dir("solver-solve");
  std::string first;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const fs::path file = dir.dir() / ("level0-" + std::to_string(run) + ".replay");
    // Three games at once, then two: the order their reports come in must not matter.
    GameRun s = RunDir::run(std::string(HEFT_SOLVE_BIN) + " 0 --weapon salami --jobs " + std::to_string(3 - run) + " --out " +
                            file.string());
    ASSERT_EQ(s.code, 0) << s.out;
    EXPECT_TRUE(s.saw(" units along")) << "it tells how far it has got while it works\n" << s.out;
    const std::string solved = lineWith(s, "solved level 0 with the salami");
    ASSERT_FALSE(solved.empty()) << s.out;
    double took = 0, length = 0;
    long slices = 0, explored = 0;
    int coins = 0;
    ASSERT_EQ(std::sscanf(solved.c_str(), "solved level 0 with the salami in %lf s: %lf s of play (%ld slices), %d coins, %ld states explored",
                          &took, &length, &slices, &coins, &explored),
              5)
        << solved;
    EXPECT_GT(length, 5.0);
    EXPECT_LT(length, 60.0) << "the search finds a brisk way, not a wander";
    // The solution is its slices, after the half second the start panel takes before the first.
    EXPECT_GE(length, double(slices) * kSlice / 60.0);
    EXPECT_LE(length, double(slices) * kSlice / 60.0 + 1.0);
    EXPECT_GE(coins, 100) << "the flag's hundred coins at least";
    EXPECT_GE(explored, slices * 4) << "four choices for every slice of the solution at the very least";

    // heft plays the written replay to the flag and ends where the solver's own check did.
    GameRun r = RunDir::run(std::string(HEFT_BIN) + " --headless --replay " + file.string());
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string end = lineWith(r, "replay: ");
    EXPECT_EQ(end.rfind("replay: flag reached", 0), 0u) << r.out;
    EXPECT_EQ(end.substr(8), lineWith(s, "replayed from the start: ").substr(25));
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (run == 0) first = text;
    else EXPECT_EQ(text, first) << "the same search finds the same solution";
  }
}

TEST(HeftSolve, ALevelOrWeaponThatDoesNotExistIsAClearError) {
  RunDir dir("solver-errors");
  struct Case {
    const char* args;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {"40", 1, "there is no level 40"},
      {"0 --weapon trident", 1, "no weapon named 'trident'"},
      {"40 --mode seeds", 1, "level 40"},
      {"0 --weapon trident --mode seeds", 1, "trident"},
      {"0 --mode guess", 2, "usage"},
      {"--weapon salami", 2, "usage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const fs::path file = dir.dir() / "out.replay";
    GameRun r = RunDir::run(std::string(HEFT_SOLVE_BIN) + " " + c.args + " --jobs 2 --out " + file.string());
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_TRUE(r.saw(c.says)) << r.out;
    EXPECT_FALSE(r.saw("solved")) << r.out;
    EXPECT_FALSE(fs::exists(file)) << "nothing was written";
  }
}

}  // namespace
}  // namespace heft::e2e
