// Local date and time for game logic (daily rewards, time-of-day), and a clock that tests and
// headless runs fix so that a run is reproducible.
//
// Moments are stored as local ticks plus the UTC offset they are shown in, the layout saved
// games already use: ticks are 100-ns units since 0001-01-01T00:00:00 local time, proleptic
// Gregorian calendar, years 1..9999, no leap seconds.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sw {

struct LocalDateTime {
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  static constexpr int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;  // 9999-12-31T23:59:59.9999999
  static constexpr int32_t kMaxOffsetMinutes = 14 * 60;               // the widest real time zones

  int64_t ticks = 0;          // local time
  int32_t offsetMinutes = 0;  // local minus UTC

  int Year() const;
  int Month() const;   // 1..12
  int Day() const;     // 1..31
  int Hour() const;    // 0..23
  int Minute() const;
  int Second() const;
  int DayOfYear() const;  // 1..366

  // Keep the offset; the result is clamped to years 1..9999 (NaN adds nothing).
  LocalDateTime AddSeconds(double s) const;
  LocalDateTime AddHours(double h) const { return AddSeconds(h * 3600.0); }
  LocalDateTime AddTicks(int64_t t) const;

  int64_t UtcTicks() const { return ticks - int64_t{offsetMinutes} * kTicksPerMinute; }

  // 2024-05-17T14:03:09.1234567+02:00: `decimals` (clamped to 0..7) digits of the second,
  // truncated rather than rounded so that the shown second never runs ahead; always ±HH:MM.
  std::string ToIso8601(int decimals = 7) const;

  // YYYY-MM-DDTHH:MM:SS[.1 to 7 digits][Z|±HH:MM]. Without an offset the text is taken in
  // `defaultOffsetMinutes`, or in UTC. Any malformed text (out-of-range field, day not in that
  // month, offset beyond ±14:00, trailing characters) gives nullopt. Reads back ToIso8601(7)
  // exactly.
  static std::optional<LocalDateTime> Parse(std::string_view text,
                                            std::optional<int32_t> defaultOffsetMinutes = std::nullopt);

  // nullopt when a field is out of range.
  static std::optional<LocalDateTime> FromParts(int year, int month, int day, int hour, int minute,
                                                int second, int32_t offsetMinutes = 0);

  // The same moment compares equal whatever offset it is shown in.
  friend std::strong_ordering operator<=>(const LocalDateTime& a, const LocalDateTime& b) {
    return a.UtcTicks() <=> b.UtcTicks();
  }
  friend bool operator==(const LocalDateTime& a, const LocalDateTime& b) {
    return a.UtcTicks() == b.UtcTicks();
  }
};

// Not thread-safe: the frame loop owns it.
class Clock {
 public:
  // The machine's clock in its local time zone, or the fixed moment plus what Advance added.
  LocalDateTime Now() const;

  // From now on Now() starts at `moment` and moves only through Advance.
  void Fix(const LocalDateTime& moment);
  bool IsFixed() const { return fixed_; }
  // Moves a fixed clock forward by `seconds` (the frame loop passes the unscaled frame time).
  // The time is summed exactly and shown rounded to the nearest tick, so sub-tick frame times
  // are not lost and 60 frames of 1/60 s show exactly one second later, also after hours.
  // Ignored when the clock is not fixed, or for negative or non-finite values: the clock never
  // runs backward.
  void Advance(double seconds);

  static LocalDateTime SystemNow();

 private:
  bool fixed_ = false;
  LocalDateTime moment_;
  unsigned __int128 elapsed_ = 0;  // advanced since Fix, in 2^-64 ticks
};

}  // namespace sw
