// The same script from the same save gives the same game, frame for frame: headless runs count
// frames, never the wall clock (the launch's background load, the script's own clock), so a
// replay or a recorded bug plays out the same on any machine and under any load.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "tests/app/game_run.h"

namespace heft::e2e {
namespace {

// Every pose line a run printed, in order.
std::string poses(const GameRun& r) {
  std::istringstream in(r.out);
  std::string line, kept;
  while (std::getline(in, line))
    if (line.find(" pos ") != std::string::npos) kept += line + "\n";
  return kept;
}

TEST(Determinism, OneScriptThreeRunsTheSamePosesFrameForFrame) {
  // Steering in both controls, the weapon printed along the way; each run starts from a new save.
  const std::string script =
      "at 0.5 click game/uiCanvas/startInterface/play\n"
      "at 2.0 press left\n"
      "at 2.45 release left\n"
      "at 2.5 print salami\n"
      "at 3.6 press right\n"
      "at 3.9 release right\n"
      "at 4.0 print salami\n"
      "at 4.5 press left\n"
      "at 5.0 release left\n"
      "at 5.1 press left\n"
      "at 5.3 release left\n"
      "at 6.5 print salami\n"
      "at 6.6 quit\n";
  std::string first;
  GameRun firstRun;
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    RunDir dir("determinism-" + std::to_string(run));
    GameRun r = dir.play(script);
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string p = poses(r);
    ASSERT_EQ(std::count(p.begin(), p.end(), '\n'), 3) << r.out;
    if (run == 0) {
      first = p;
      firstRun = r;
    } else {
      EXPECT_EQ(p, first);
    }
  }
  Pose start, end;
  ASSERT_TRUE(firstRun.pose("salami", 0, start) && firstRun.pose("salami", 2, end));
  EXPECT_GT(std::abs(end.pos[0] - start.pos[0]) + std::abs(end.pos[2] - start.pos[2]), 1.f) << "the steering moved the weapon";
}

}  // namespace
}  // namespace heft::e2e
