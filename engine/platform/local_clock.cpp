/*
 * Tells the local time either from the system or from a set moment plus the real seconds added
 * since, which advance() collects.
 */
#include "engine/platform/local_clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace heft {
namespace {

// Local fields are counted as if they were UTC: calendar arithmetic without daylight-saving jumps.
int64_t toCount(const LocalDateTime& t) {
  // std::tm counts months from 0 and years from 1900; fromTm() reverses both offsets.
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  return int64_t(timegm(&tm));
}

LocalDateTime fromTm(const std::tm& tm) {
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace

std::string LocalDateTime::iso() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
  return buf;
}

LocalDateTime LocalClock::now() const {
  std::tm tm{};
  if (set_) {
    // Whole seconds only: set to 10:05:00, the clock shows 10:05:59 after 59.9 s. gmtime_r undoes
    // the timegm of toCount(), so no time zone shifts the result.
    const std::time_t t = std::time_t(base_ + int64_t(std::floor(elapsed_)));
    gmtime_r(&t, &tm);
  } else {
    const std::time_t t = std::time(nullptr);
    localtime_r(&t, &tm);
  }
  return fromTm(tm);
}

void LocalClock::set(const LocalDateTime& moment) {
  set_ = true;
  base_ = toCount(moment);
  elapsed_ = 0;
}

void LocalClock::advance(double seconds) {
  // Zero, negative and NaN steps are ignored, so a set clock does not run backwards.
  if (set_ && seconds > 0) elapsed_ += seconds;
}

}  // namespace heft
