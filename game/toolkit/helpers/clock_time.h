#pragma once
// ClockTime: a time span kept normalized — minutes and seconds 0..59, milliseconds 0..999, the
// carry (or borrow) going to the next larger unit; hours unbounded and possibly negative.

#include <cstdint>
#include <string>

namespace Tolva::Utilities {

class ClockTime {
 public:
  ClockTime() = default;
  ClockTime(int hour, int min, int second, int milliSecond);
  explicit ClockTime(int64_t milliSecond);
  static ClockTime ZeroTime() { return {}; }

  int Hours() const { return hours; }
  void SetHours(int h) { hours = h; }
  int Minutes() const { return minutes; }
  int Seconds() const { return seconds; }
  int Milliseconds() const { return milliseconds; }
  /// Writing a part normalizes it and carries into the larger units (1500 ms: 500 ms and 1 s more).
  void SetMinutes(int m);
  void SetSeconds(int s);
  void SetMilliseconds(int ms);

  int64_t TimeToMilliSecond() const;
  int64_t TimeToSeconds() const;
  /// True at zero or below.
  bool IsTimeOver() const { return TimeToMilliSecond() <= 0; }

  friend ClockTime operator-(const ClockTime& a, int64_t ms) { return ClockTime(a.TimeToMilliSecond() - ms); }
  friend ClockTime operator-(const ClockTime& a, const ClockTime& b) {
    return ClockTime(a.TimeToMilliSecond() - b.TimeToMilliSecond());
  }
  bool operator==(const ClockTime&) const = default;
  /// "[ClockTime: Hour=h, Minute=m, Second=s, MilliSecond=ms]".
  std::string ToString() const;

  int hours = 0, minutes = 0, seconds = 0, milliseconds = 0;

 private:
  void set(int64_t totalMs);
};

}  // namespace Tolva::Utilities
