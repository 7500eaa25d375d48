// Local clock, toast, quit and the renderer's wishes.

#include "engine/platform/platform.h"

#include <gtest/gtest.h>

#include <ctime>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace heft {
namespace {

TEST(LocalClock, ASetClockMovesOnWithTheFrames) {
  World world;
  LocalClock& clock = Platform::of(world).clock();
  // Two seconds before the year ends: the first ten ticks of 0.1 s lead to second 59, the next ten
  // carry through minute, hour, day, month and year.
  clock.set({2026, 12, 31, 23, 59, 58});
  EXPECT_TRUE(clock.isSet());
  EXPECT_EQ(clock.now(), (LocalDateTime{2026, 12, 31, 23, 59, 58}));
  // 0.1f is a touch above one tenth, so ten of them add up to no less than a full second.
  for (int i = 0; i < 10; ++i) world.tick(0.1f);
  EXPECT_EQ(clock.now(), (LocalDateTime{2026, 12, 31, 23, 59, 59}));
  for (int i = 0; i < 10; ++i) world.tick(0.1f);
  EXPECT_EQ(clock.now(), (LocalDateTime{2027, 1, 1, 0, 0, 0})) << "into the new year";
  world.time().timeScale = 0;  // the local clock is the wall's, not the game's
  for (int i = 0; i < 30; ++i) world.tick(0.1f);
  // Thirty ticks of 0.1 s after midnight make three seconds, although the game's time stood still.
  EXPECT_EQ(clock.now().second, 3);
}

TEST(LocalClock, CalendarRollOver) {
  // A start, the seconds to add and the time expected. In the third row 301.5 s is 5 minutes and
  // 1.5 s, and the half second is cut off, not rounded. The last row adds nothing, so second 60
  // has to roll over from the set values alone.
  struct Case {
    LocalDateTime set;
    double advance;
    LocalDateTime expect;
  } cases[] = {
      {{2024, 2, 28, 23, 0, 0}, 3600, {2024, 2, 29, 0, 0, 0}},   // leap day
      {{2023, 2, 28, 23, 0, 0}, 3600, {2023, 3, 1, 0, 0, 0}},
      {{2026, 1, 1, 10, 0, 0}, 301.5, {2026, 1, 1, 10, 5, 1}},
      {{2026, 1, 1, 10, 0, 60}, 0, {2026, 1, 1, 10, 1, 0}},      // out-of-range fields roll over
  };
  for (const Case& c : cases) {
    // A clock without a world: advance does here what the ticks do in the test above.
    LocalClock clock;
    clock.set(c.set);
    clock.advance(c.advance);
    EXPECT_EQ(clock.now(), c.expect) << c.expect.iso();
  }
}

TEST(LocalClock, UnsetItReadsTheSystemsLocalTime) {
  // Local fields counted like UTC, so that "before <= read <= after" can be checked.
  auto count = [](const LocalDateTime& t) {
    std::tm tm{};
    // tm counts years from 1900 and months from 0, while LocalDateTime holds both as written. The
    // lambda below makes the opposite shift.
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    return timegm(&tm);
  };
  auto local = [](std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  };
  LocalClock clock;
  // Set to a far past time first: if useSystemClock left any of it in force, the reading would
  // fall well below the lower bound.
  clock.set({2000, 1, 1, 0, 0, 0});
  clock.useSystemClock();
  EXPECT_FALSE(clock.isSet());
  // The clock is read between two samples because a second may pass at any point, which would make
  // a test for equality fail now and then.
  const std::time_t before = std::time(nullptr);
  const LocalDateTime read = clock.now();
  const std::time_t after = std::time(nullptr);
  EXPECT_GE(count(read), count(local(before)));
  EXPECT_LE(count(read), count(local(after)));
  EXPECT_EQ((LocalDateTime{2026, 3, 4, 5, 6, 7}).iso(), "2026-03-04T05:06:07");
}

TEST(PlatformServices, ToastsGoToTheLogAndToThePresenter) {
  World world;
  Platform& p = Platform::of(world);
  LogCapture log;
  p.toast("Click again to Exit");
  EXPECT_TRUE(log.contains("toast: Click again to Exit"));
  std::vector<std::string> shown;
  p.setToastPresenter([&](const std::string& s) { shown.push_back(s); });
  p.toast("再按一次返回键退出程序");
  // The presenter was installed after the first toast, so it gets the second alone: earlier toasts
  // are not replayed.
  EXPECT_EQ(shown, (std::vector<std::string>{"再按一次返回键退出程序"}));
  // A presenter adds to the log line and does not replace it.
  EXPECT_TRUE(log.contains("toast: 再按一次返回键退出程序"));
}

TEST(PlatformServices, QuitStopsTheMainLoopAfterTheFrame) {
  World world;
  EXPECT_FALSE(world.quitRequested());
  Platform::of(world).quit();
  // quit only raises the request, here with exit code 0; the world is still there and can be asked
  // about it.
  EXPECT_TRUE(world.quitRequested());
  EXPECT_EQ(world.exitCode(), 0);
}

TEST(PlatformServices, FrameRateAndScreenSleepWishesAreKept) {
  World world;
  Platform& p = Platform::of(world);
  EXPECT_EQ(p.targetFrameRate(), 0);
  EXPECT_TRUE(p.screenSleepAllowed());
  p.setTargetFrameRate(60);
  p.setScreenSleepAllowed(false);
  EXPECT_EQ(p.targetFrameRate(), 60);
  EXPECT_FALSE(p.screenSleepAllowed());
  // A negative rate is stored as 0, the same value as when no rate was ever asked for.
  p.setTargetFrameRate(-5);
  EXPECT_EQ(p.targetFrameRate(), 0);
}

}  // namespace
}  // namespace heft
