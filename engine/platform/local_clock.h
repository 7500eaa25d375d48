#pragma once
// LocalClock: the device's local date and time. Tests (and a --clock style option) set it to a
// chosen moment; a set clock then moves on with the game's real frame time, so a world driven with
// fixed frame lengths sees a clock that advances exactly with it.

#include <cstdint>
#include <string>

namespace heft {

/// A local calendar date and time of day.
struct LocalDateTime {
  int year = 2000;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59
  bool operator==(const LocalDateTime&) const = default;
  /// "2026-12-22T10:05:00".
  std::string iso() const;
};

class LocalClock {
 public:
  /// The local date and time now.
  LocalDateTime now() const;
  /// Fixes the clock at a moment (fields out of range roll over: second 60 is the next minute).
  void set(const LocalDateTime& moment);
  /// Moves a set clock on by `seconds` (the platform calls this every frame with real frame time).
  void advance(double seconds);
  /// Goes back to the system's clock.
  void useSystemClock() { set_ = false; }
  /// True while the clock is set rather than the system's.
  bool isSet() const { return set_; }

 private:
  bool set_ = false;
  int64_t base_ = 0;      // the set moment, as seconds of a day count (timegm of the local fields)
  double elapsed_ = 0;    // real seconds since it was set
};

}  // namespace heft
