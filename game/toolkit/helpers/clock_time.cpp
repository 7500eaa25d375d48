/*
 * Converts between a total in milliseconds and normalized clock parts. The constructors and the
 * setters defined here go through set, which does the carrying and borrowing.
 */
#include "game/toolkit/helpers/clock_time.h"

namespace Tolva::Utilities {
namespace {
// Rounds down where C++ division rounds towards zero: floorDiv(-1, 3600000) is -1, not 0.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
}  // namespace

ClockTime::ClockTime(int hour, int min, int second, int milliSecond) {
  set(int64_t(hour) * 3600000 + int64_t(min) * 60000 + int64_t(second) * 1000 + milliSecond);
}

ClockTime::ClockTime(int64_t milliSecond) { set(milliSecond); }

void ClockTime::set(int64_t total) {
  const int64_t h = floorDiv(total, 3600000);
  // Never negative, thanks to the floored hours: a total of -1 ms gives hour -1 and a rest of
  // 3599999, which is 59 min, 59 s, 999 ms.
  int64_t rest = total - h * 3600000;
  hours = int(h);
  minutes = int(rest / 60000);
  rest %= 60000;
  seconds = int(rest / 1000);
  milliseconds = int(rest % 1000);
}

void ClockTime::SetMinutes(int m) {
  // Cleared first so that the old minutes are not counted: SetMinutes(75) on 1:20 gives 2:15.
  minutes = 0;
  set(TimeToMilliSecond() + int64_t(m) * 60000);
}
void ClockTime::SetSeconds(int s) {
  seconds = 0;
  set(TimeToMilliSecond() + int64_t(s) * 1000);
}
void ClockTime::SetMilliseconds(int ms) {
  milliseconds = 0;
  set(TimeToMilliSecond() + ms);
}

int64_t ClockTime::TimeToMilliSecond() const {
  return int64_t(hours) * 3600000 + int64_t(minutes) * 60000 + int64_t(seconds) * 1000 + milliseconds;
}

int64_t ClockTime::TimeToSeconds() const { return int64_t(hours) * 3600 + int64_t(minutes) * 60 + seconds; }

std::string ClockTime::ToString() const {
  return "[ClockTime: Hour=" + std::to_string(hours) + ", Minute=" + std::to_string(minutes) +
         ", Second=" + std::to_string(seconds) + ", MilliSecond=" + std::to_string(milliseconds) + "]";
}

}  // namespace Tolva::Utilities
