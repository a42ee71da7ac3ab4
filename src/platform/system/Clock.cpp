/*
 * Converts between calendar fields, ISO 8601 text and 100-ns ticks, and supplies the current local
 * time either from the system or from a fixed moment moved by hand. Calendar work goes through a
 * day number: fields become days and then ticks, and the getters split ticks back the same way.
 * Parse checks the layout of the text and leaves the field ranges to FromParts. A clock follows
 * the system until Fix is called; after that Advance adds to an exact fixed-point sum, which Now
 * rounds and adds to the fixed moment.
 */
#include "platform/system/Clock.h"

#include <time.h>

#include <cmath>
#include <cstdio>

namespace sw {

namespace {

constexpr int64_t kTicksPerHour = 60 * LocalDateTime::kTicksPerMinute;
constexpr int64_t kUnixEpochTicks = 719'162 * LocalDateTime::kTicksPerDay;  // 1970-01-01

using U128 = unsigned __int128;
constexpr U128 kOne = U128{1} << 64;  // one tick in the fixed clock's 2^-64 units
// Past the calendar's span anyway; keeps the sum far from wrapping.
constexpr U128 kElapsedCap = static_cast<U128>(LocalDateTime::kMaxTicks) << 64;

constexpr bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be 1..12, since it indexes the table; FromParts tests it earlier in the
// same condition.
constexpr int DaysInMonth(int y, int m) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days since 0001-01-01 (day 0), proleptic Gregorian (H. Hinnant's civil-date algorithms, with
// the era shifted so that everything stays non-negative for years 1..9999).
constexpr int64_t DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, so the leap day falls at the very end and needs no special case.
  // January 1970 thus belongs to year 1969.
  y -= m <= 2;
  const int64_t era = y / 400;
  const int64_t yoe = y - era * 400;
  // With March as month 0, (153 * month + 2) / 5 gives the days before that month: 31 for April,
  // 61 for May.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 306;  // 306: from 0000-03-01 to 0001-01-01
}
// These pin the first day, the Unix epoch and the last day at compile time; kMaxTicks and
// kUnixEpochTicks rely on the same day counts.
static_assert(DaysFromCivil(1, 1, 1) == 0);
static_assert(DaysFromCivil(1970, 1, 1) == 719'162);
static_assert(DaysFromCivil(9999, 12, 31) == 3'652'058);

struct Civil {
  int year, month, day;
};

// The inverse of DaysFromCivil. Day 719162 gives era 4, year 369 of the era, day 306 of the
// March-based year and month index 10, hence 1970-01-01.
Civil CivilFromDays(int64_t days) {
  int64_t z = days + 306;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. Day 1460 is the leap day ending the fourth
  // year: (1460 - 1) / 365 gives 3, where a plain division would already give 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
  return {y, m, d};
}

// Rounds toward negative infinity, unlike the built-in division, so negative ticks still split
// into a day and a non-negative time of day: -1 over 10 gives quotient -1 and remainder 9.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

int64_t ClampTicks(int64_t t) { return t < 0 ? 0 : t > LocalDateTime::kMaxTicks ? LocalDateTime::kMaxTicks : t; }

// Reads exactly `n` digits at text[pos].
bool Digits(std::string_view text, size_t pos, size_t n, int& out) {
  // Leaves `out` untouched on failure. Signs and spaces are refused too, as only the characters 0
  // to 9 pass.
  if (pos + n > text.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  out = v;
  return true;
}

}  // namespace

// ---- LocalDateTime

int LocalDateTime::Year() const { return CivilFromDays(FloorDiv(ticks, kTicksPerDay)).year; }
int LocalDateTime::Month() const { return CivilFromDays(FloorDiv(ticks, kTicksPerDay)).month; }
int LocalDateTime::Day() const { return CivilFromDays(FloorDiv(ticks, kTicksPerDay)).day; }
int LocalDateTime::Hour() const { return static_cast<int>(FloorMod(ticks, kTicksPerDay) / kTicksPerHour); }
int LocalDateTime::Minute() const {
  return static_cast<int>(FloorMod(ticks, kTicksPerHour) / kTicksPerMinute);
}
int LocalDateTime::Second() const {
  return static_cast<int>(FloorMod(ticks, kTicksPerMinute) / kTicksPerSecond);
}
int LocalDateTime::DayOfYear() const {
  const int64_t days = FloorDiv(ticks, kTicksPerDay);
  return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1)) + 1;
}

LocalDateTime LocalDateTime::AddTicks(int64_t t) const {
  LocalDateTime r = *this;
  int64_t sum;
  // On overflow the sign of the step tells which end of the calendar was passed. The sum must not
  // be used in that case, as it has wrapped.
  if (__builtin_add_overflow(ticks, t, &sum)) sum = t < 0 ? 0 : kMaxTicks;
  r.ticks = ClampTicks(sum);
  return r;
}

LocalDateTime LocalDateTime::AddSeconds(double s) const {
  if (std::isnan(s)) return *this;
  // Infinities pass through here and are caught by the range tests below. Steps above 2^53 ticks,
  // about 28 years, exceed the precision of a double; AddTicks keeps them exact.
  const double t = std::round(s * static_cast<double>(kTicksPerSecond));
  // Anything beyond the calendar's span saturates instead of overflowing the conversion.
  if (t >= static_cast<double>(kMaxTicks)) return AddTicks(kMaxTicks);
  if (t <= -static_cast<double>(kMaxTicks)) return AddTicks(-kMaxTicks);
  return AddTicks(static_cast<int64_t>(t));
}

std::string LocalDateTime::ToIso8601(int decimals) const {
  decimals = decimals < 0 ? 0 : decimals > 7 ? 7 : decimals;
  const Civil c = CivilFromDays(FloorDiv(ticks, kTicksPerDay));
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, Hour(),
                        Minute(), Second());
  std::string out(buf, static_cast<size_t>(n));
  if (decimals > 0) {
    // With 3 decimals, 500000 ticks (0.05 s) is cut to 50 and padded to ".050"; without the zero
    // padding it would read as half a second.
    int64_t frac = FloorMod(ticks, kTicksPerSecond);  // 7 digits
    for (int i = decimals; i < 7; ++i) frac /= 10;
    n = std::snprintf(buf, sizeof buf, ".%0*lld", decimals, static_cast<long long>(frac));
    out.append(buf, static_cast<size_t>(n));
  }
  // The sign is printed apart from the digits because -30 / 60 is 0, which would lose the minus;
  // -30 comes out as "-00:30".
  const int32_t off = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  n = std::snprintf(buf, sizeof buf, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
  out.append(buf, static_cast<size_t>(n));
  return out;
}

std::optional<LocalDateTime> LocalDateTime::FromParts(int year, int month, int day, int hour, int minute,
                                                      int second, int32_t offsetMinutes) {
  // The order matters: DaysInMonth runs only once the month is known to be valid. Second 60 is
  // refused, as ticks have no leap seconds.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      offsetMinutes < -kMaxOffsetMinutes || offsetMinutes > kMaxOffsetMinutes) {
    return std::nullopt;
  }
  LocalDateTime r;
  r.ticks = DaysFromCivil(year, month, day) * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
            second * kTicksPerSecond;
  r.offsetMinutes = offsetMinutes;
  return r;
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text,
                                                  std::optional<int32_t> defaultOffsetMinutes) {
  // Fixed layout up to the seconds: YYYY-MM-DDTHH:MM:SS
  int y, mo, d, h, mi, s;
  // The length test comes first, so the fixed positions below can be indexed directly.
  if (text.size() < 19 || !Digits(text, 0, 4, y) || text[4] != '-' || !Digits(text, 5, 2, mo) ||
      text[7] != '-' || !Digits(text, 8, 2, d) || text[10] != 'T' || !Digits(text, 11, 2, h) ||
      text[13] != ':' || !Digits(text, 14, 2, mi) || text[16] != ':' || !Digits(text, 17, 2, s)) {
    return std::nullopt;
  }
  size_t pos = 19;
  int64_t fraction = 0;  // in ticks
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    int digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      if (++digits > 7) return std::nullopt;  // finer than a tick: refuse rather than lose it
      fraction = fraction * 10 + (text[pos] - '0');
      ++pos;
    }
    if (digits == 0) return std::nullopt;
    // Scales to ticks whatever the number of digits: ".5" becomes 5 and then 5000000.
    for (int i = digits; i < 7; ++i) fraction *= 10;
  }
  int32_t offset = defaultOffsetMinutes.value_or(0);
  if (pos < text.size()) {
    const char sign = text[pos];
    if (sign == 'Z') {
      offset = 0;
      ++pos;
    } else if (sign == '+' || sign == '-') {
      int oh, om;
      // Only the minutes are limited here; FromParts refuses a total beyond 14 hours, as it does a
      // default offset out of range. "-01:30" gives -90.
      if (!Digits(text, pos + 1, 2, oh) || pos + 3 >= text.size() || text[pos + 3] != ':' ||
          !Digits(text, pos + 4, 2, om) || om > 59) {
        return std::nullopt;
      }
      offset = (oh * 60 + om) * (sign == '-' ? -1 : 1);
      pos += 6;
    } else {
      return std::nullopt;
    }
  }
  if (pos != text.size()) return std::nullopt;
  auto r = FromParts(y, mo, d, h, mi, s, offset);
  // The fraction is below one second, so even the last second of year 9999 reaches at most
  // kMaxTicks.
  if (r) r->ticks += fraction;
  return r;
}

// ---- Clock

LocalDateTime Clock::SystemNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  const time_t secs = ts.tv_sec;
  long gmtoff = 0;
  // If the conversion to local time fails, the offset stays 0 and the result is in UTC.
  if (localtime_r(&secs, &local)) gmtoff = local.tm_gmtoff;
  // Offsets are whole minutes here; the few historic zones with second offsets are rounded, and
  // the local ticks follow the rounded offset so that UtcTicks() stays the true moment.
  LocalDateTime r;
  r.offsetMinutes = static_cast<int32_t>(std::lround(static_cast<double>(gmtoff) / 60.0));
  const int64_t utc = kUnixEpochTicks + static_cast<int64_t>(ts.tv_sec) * LocalDateTime::kTicksPerSecond +
                      ts.tv_nsec / 100;
  r.ticks = ClampTicks(utc + int64_t{r.offsetMinutes} * LocalDateTime::kTicksPerMinute);
  return r;
}

LocalDateTime Clock::Now() const {
  if (!fixed_) return SystemNow();
  // Adding half a tick before dropping the 64 fraction bits rounds to nearest. Only the returned
  // value is rounded, so the error does not build up in elapsed_.
  const auto ticks = static_cast<int64_t>((elapsed_ + (kOne >> 1)) >> 64);  // nearest tick
  return moment_.AddTicks(ticks);
}

// Calling this again restarts from the new moment and discards what was advanced before.
void Clock::Fix(const LocalDateTime& moment) {
  fixed_ = true;
  moment_ = moment;
  elapsed_ = 0;
}

void Clock::Advance(double seconds) {
  if (!fixed_ || !std::isfinite(seconds) || seconds <= 0) return;
  // seconds = m * 2^p exactly; m * 10^7 fits in 77 bits, so the product in 2^-64 ticks is exact
  // (bits below 2^-64 ticks aside). Summing doubles instead would drift by a tick within hours.
  int e = 0;
  // For 1 second, f is 0.5 and e is 1, so m is 2^52, p is -52 and shift is 12; the product shifted
  // left by 12 is 10^7 * 2^64, exactly one second of ticks.
  const double f = std::frexp(seconds, &e);
  const auto m = static_cast<uint64_t>(std::ldexp(f, 53));
  const int p = e - 53;
  const U128 product = U128{m} * static_cast<uint64_t>(LocalDateTime::kTicksPerSecond);
  const int shift = p + 64;
  U128 add;
  if (shift >= 50) {  // 2^38 s or more: whole ticks are plenty, and the shift would overflow
    // From 2^52 seconds up, the step alone exceeds the whole calendar.
    if (p >= 0) {
      add = kElapsedCap;
    } else {
      const U128 whole = product >> -p;
      add = whole >= static_cast<U128>(LocalDateTime::kMaxTicks) ? kElapsedCap : whole << 64;
    }
  } else if (shift >= 0) {
    // The product is below 2^77 and the shift at most 49, so the result stays below 2^126.
    add = product << shift;
  } else {
    // Shifting a 128-bit value by 128 or more is undefined, hence the test; the product has no
    // bits left by then anyway.
    add = shift > -128 ? product >> -shift : 0;
  }
  // Compares with the room left instead of adding first, so the sum cannot wrap. elapsed_ never
  // exceeds the cap, which also keeps the subtraction from going below zero.
  elapsed_ = add >= kElapsedCap - elapsed_ ? kElapsedCap : elapsed_ + add;
}

}  // namespace sw
