// Dates and times as saved games store them, and the fixed clock of headless runs.
#include <gtest/gtest.h>

#include "platform/system/Clock.h"

namespace sw {
namespace {

// Parses text that a test takes to be valid. A failure is reported with the text and a default
// value is returned, so the calling test goes on without dereferencing an empty optional.
LocalDateTime At(std::string_view text) {
  auto t = LocalDateTime::Parse(text);
  EXPECT_TRUE(t) << text;
  return t.value_or(LocalDateTime{});
}

TEST(LocalDateTimeTest, ParseReadsFieldsAndOffset) {
  struct Case {
    std::string_view text;
    int year, month, day, hour, minute, second;
    // The part below a whole second in ticks of 100 ns, seven decimals in all. Shorter fractions
    // are padded on the right: ".9" is 9000000 and ".05" is 500000.
    int64_t subTicks;
    // Signed minutes, with the sign applying to hours and minutes alike: "-05:30" is -(5 * 60 +
    // 30) = -330.
    int32_t offset;
  };
  const Case cases[] = {
      {"2024-05-17T14:03:09.1234567+02:00", 2024, 5, 17, 14, 3, 9, 1234567, 120},
      {"2024-05-17T14:03:09Z", 2024, 5, 17, 14, 3, 9, 0, 0},
      {"1999-12-31T23:59:59.9-05:30", 1999, 12, 31, 23, 59, 59, 9000000, -330},
      {"2024-02-29T00:00:00.05+00:00", 2024, 2, 29, 0, 0, 0, 500000, 0},
      {"2000-02-29T12:00:00-00:00", 2000, 2, 29, 12, 0, 0, 0, 0},
      {"0001-01-01T00:00:00+14:00", 1, 1, 1, 0, 0, 0, 0, 840},
      {"9999-12-31T23:59:59.9999999-14:00", 9999, 12, 31, 23, 59, 59, 9999999, -840},
  };
  for (const auto& c : cases) {
    auto t = LocalDateTime::Parse(c.text);
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(t->Year(), c.year) << c.text;
    EXPECT_EQ(t->Month(), c.month) << c.text;
    EXPECT_EQ(t->Day(), c.day) << c.text;
    EXPECT_EQ(t->Hour(), c.hour) << c.text;
    EXPECT_EQ(t->Minute(), c.minute) << c.text;
    EXPECT_EQ(t->Second(), c.second) << c.text;
    // Ticks count from midnight of 0001-01-01, so the remainder by a second's ticks is the
    // fraction alone, whatever the date.
    EXPECT_EQ(t->ticks % LocalDateTime::kTicksPerSecond, c.subTicks) << c.text;
    EXPECT_EQ(t->offsetMinutes, c.offset) << c.text;
  }
  // The ends of the calendar, checked against the tick values saved games hold.
  EXPECT_EQ(At("0001-01-01T00:00:00Z").ticks, 0);
  EXPECT_EQ(At("9999-12-31T23:59:59.9999999Z").ticks, LocalDateTime::kMaxTicks);
  // 719162 days lie between 0001-01-01 and 1970-01-01, at 864000000000 ticks a day.
  EXPECT_EQ(At("1970-01-01T00:00:00Z").ticks, 621355968000000000);
}

// The texts are already in the form ToIso8601 prints by default, seven decimals and a numeric
// offset, so they can be compared as strings. Parsing the output again shows that neither ticks
// nor offset is lost.
TEST(LocalDateTimeTest, FormatAndParseRoundTrip) {
  const std::string_view texts[] = {
      "2024-05-17T14:03:09.1234567+02:00", "2023-01-01T00:00:00.0000000+00:00",
      "1900-02-28T23:59:59.0000001-09:30", "2400-02-29T06:07:08.9000000+14:00",
      "0001-01-01T00:00:00.0000000+00:00", "9999-12-31T23:59:59.9999999-14:00",
  };
  for (auto text : texts) {
    const LocalDateTime t = At(text);
    EXPECT_EQ(t.ToIso8601(), text);
    auto back = LocalDateTime::Parse(t.ToIso8601());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ticks, t.ticks) << text;
    EXPECT_EQ(back->offsetMinutes, t.offsetMinutes) << text;
  }
}

// The fraction .9876543 is chosen so that rounding would show: no decimals would give second 10
// and three would give .988. Requests outside 0 to 7 decimals act like the nearest end, 12 like 7
// and -1 like 0.
TEST(LocalDateTimeTest, DecimalsTruncateAndZuluPrintsAsOffset) {
  const LocalDateTime t = At("2024-05-17T14:03:09.9876543Z");
  EXPECT_EQ(t.ToIso8601(0), "2024-05-17T14:03:09+00:00");
  EXPECT_EQ(t.ToIso8601(1), "2024-05-17T14:03:09.9+00:00");
  EXPECT_EQ(t.ToIso8601(3), "2024-05-17T14:03:09.987+00:00");
  EXPECT_EQ(t.ToIso8601(7), "2024-05-17T14:03:09.9876543+00:00");
  EXPECT_EQ(t.ToIso8601(12), t.ToIso8601(7));
  EXPECT_EQ(t.ToIso8601(-1), t.ToIso8601(0));
}

TEST(LocalDateTimeTest, DefaultOffsetAppliesOnlyWithoutOne) {
  EXPECT_EQ(LocalDateTime::Parse("2024-05-17T14:03:09")->offsetMinutes, 0);
  EXPECT_EQ(LocalDateTime::Parse("2024-05-17T14:03:09", 60)->offsetMinutes, 60);
  EXPECT_EQ(LocalDateTime::Parse("2024-05-17T14:03:09-03:00", 60)->offsetMinutes, -180);
  EXPECT_EQ(LocalDateTime::Parse("2024-05-17T14:03:09Z", 60)->offsetMinutes, 0);
  // The default is checked as well: 1440 minutes is a whole day, so the parse fails even though
  // the text itself is fine.
  EXPECT_FALSE(LocalDateTime::Parse("2024-05-17T14:03:09", 24 * 60));
}

TEST(LocalDateTimeTest, MalformedTextIsRefused) {
  const std::string_view bad[] = {
      "",
      "2024-13-01T00:00:00",           // month 13
      "2024-00-10T00:00:00",           // month 0
      "2024-02-30T00:00:00",           // Feb 30
      "2023-02-29T00:00:00",           // not a leap year
      "1900-02-29T00:00:00",           // century, not a leap year
      "2024-04-31T00:00:00",           // April has 30 days
      "2024-05-00T00:00:00",           // day 0
      "0000-01-01T00:00:00",           // year 0
      "2024-05-17 14:03:09",           // missing T
      "2024-05-17t14:03:09",           // lowercase t
      "2024-05-17",                    // no time
      "2024-5-17T14:03:09",            // one-digit month
      "2024-05-17T24:00:00",           // hour 24
      "2024-05-17T14:60:00",           // minute 60
      "2024-05-17T14:03:60",           // leap second
      "2024-05-17T14:03:09+24:00",     // offset of a day
      "2024-05-17T14:03:09+14:01",     // beyond the widest zone
      "2024-05-17T14:03:09+02:60",     // offset minutes
      "2024-05-17T14:03:09+0200",      // offset without colon
      "2024-05-17T14:03:09+2:00",      // one-digit offset hour
      "2024-05-17T14:03:09.12345678Z",  // finer than a tick
      "2024-05-17T14:03:09.Z",         // empty fraction
      "2024-05-17T14:03:09,5Z",        // comma decimal separator
      "2024-05-17T14:03:09ZZ",         // trailing text
      "2024-05-17T14:03:09+02:00 ",    // trailing space
      " 2024-05-17T14:03:09",          // leading space
      "+024-05-17T14:03:09",           // sign in the year
  };
  // A missing offset is no reason for refusal, as the test above shows, so the rows without one
  // fail for the fault noted beside them.
  for (auto text : bad) EXPECT_FALSE(LocalDateTime::Parse(text)) << "'" << text << "'";
}

// The offset of the start is kept in the result, and the date rolls over in local time. Going back
// from 2024-01-01 takes 365 days, but from 2025-01-01 it takes 366, because 2024 has a leap day.
TEST(LocalDateTimeTest, AddHoursCrossesCalendarBoundaries) {
  struct Case {
    std::string_view from;
    // Fractions and negative values are allowed. 1.0 / 3600 has no exact double, yet must land on
    // exactly one second, 10000000 ticks.
    double hours;
    std::string_view to;
  };
  const Case cases[] = {
      {"2024-05-17T23:30:00+02:00", 1, "2024-05-18T00:30:00.0000000+02:00"},     // midnight
      {"2024-04-30T22:00:00Z", 3, "2024-05-01T01:00:00.0000000+00:00"},          // month
      {"2023-12-31T23:59:59Z", 1.0 / 3600, "2024-01-01T00:00:00.0000000+00:00"},  // year
      {"2024-02-28T12:00:00Z", 24, "2024-02-29T12:00:00.0000000+00:00"},         // leap day
      {"2024-02-29T12:00:00Z", 24, "2024-03-01T12:00:00.0000000+00:00"},
      {"2023-02-28T12:00:00Z", 24, "2023-03-01T12:00:00.0000000+00:00"},  // no leap day
      {"2024-03-01T00:00:00Z", -0.5, "2024-02-29T23:30:00.0000000+00:00"},
      {"2024-01-01T00:00:00-05:00", -24 * 365, "2023-01-01T00:00:00.0000000-05:00"},
      {"2025-01-01T00:00:00-05:00", -24 * 366, "2024-01-01T00:00:00.0000000-05:00"},
      {"2024-05-17T00:00:00Z", 1.5, "2024-05-17T01:30:00.0000000+00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(At(c.from).AddHours(c.hours).ToIso8601(), c.to) << c.from;

  const LocalDateTime t = At("2024-05-17T14:03:09Z");
  // The smallest step, one tick of 100 ns, must not be rounded down to nothing.
  EXPECT_EQ(t.AddSeconds(0.0000001).ticks - t.ticks, 1);
  EXPECT_EQ(t.AddSeconds(-90).ToIso8601(0), "2024-05-17T14:01:39+00:00");
}

TEST(LocalDateTimeTest, AddingPastTheCalendarSaturates) {
  const LocalDateTime t = At("2024-05-17T14:03:09Z");
  // 1e12 hours are 3.6e22 ticks, far beyond int64_t, so the limit has to apply before the
  // conversion to an integer.
  EXPECT_EQ(t.AddHours(1e12).ticks, LocalDateTime::kMaxTicks);
  EXPECT_EQ(t.AddHours(-1e12).ticks, 0);
  EXPECT_EQ(t.AddSeconds(1e300).ticks, LocalDateTime::kMaxTicks);
  // NaN has no direction to saturate in and leaves the time as it was.
  EXPECT_EQ(t.AddSeconds(std::numeric_limits<double>::quiet_NaN()).ticks, t.ticks);
  // The start is already above zero, so a plain addition would overflow int64_t; the result must
  // still be the last tick.
  EXPECT_EQ(t.AddTicks(INT64_MAX).ticks, LocalDateTime::kMaxTicks);
}

// Order and equality use the moment in UTC, not the local ticks. 14:00 at +02:00 is 12:00 UTC and
// 08:00:01 at -04:00 is 12:00:01 UTC. In the last check 20:00 at +14:00 is 06:00 UTC, before
// 07:00.
TEST(LocalDateTimeTest, ComparesMomentsAcrossOffsets) {
  const LocalDateTime berlin = At("2024-05-17T14:00:00+02:00");
  const LocalDateTime utc = At("2024-05-17T12:00:00Z");
  const LocalDateTime newYork = At("2024-05-17T08:00:01-04:00");
  EXPECT_EQ(berlin, utc);
  EXPECT_NE(berlin.ticks, utc.ticks);  // same moment, shown differently
  EXPECT_LT(utc, newYork);             // earlier on the wall, later in fact
  EXPECT_GT(newYork, berlin);
  EXPECT_EQ(berlin.UtcTicks(), utc.ticks);
  // Later local text can be the earlier moment.
  EXPECT_LT(At("2024-05-17T20:00:00+14:00"), At("2024-05-17T07:00:00Z"));
}

TEST(ClockTest, FixedClockMovesOnlyByAdvance) {
  Clock clock;
  EXPECT_FALSE(clock.IsFixed());
  clock.Advance(100);  // no effect on the system clock; and nothing to check beyond not crashing
  // Half a second before midnight, so that one second of frames also has to carry into the next
  // day.
  const LocalDateTime start = At("2024-05-17T23:59:59.5+02:00");
  clock.Fix(start);
  EXPECT_TRUE(clock.IsFixed());
  EXPECT_EQ(clock.Now().ToIso8601(), start.ToIso8601());
  EXPECT_EQ(clock.Now().ToIso8601(), start.ToIso8601());  // real time does not move it

  // A frame is 166666.67 ticks. Cutting each one to whole ticks would add up to 60 * 166666 =
  // 9999960, 40 ticks short of a second, so the fraction must be carried between calls.
  for (int i = 0; i < 60; ++i) clock.Advance(1.0 / 60.0);  // one second of frames, no drift
  EXPECT_EQ(clock.Now().ToIso8601(), "2024-05-18T00:00:00.5000000+02:00");
  // 648000 frames at 60 a second are 10800 seconds. Over that many additions even a tiny error per
  // frame would show in the seven printed decimals.
  for (int i = 0; i < 3 * 216000; ++i) clock.Advance(1.0 / 60.0);  // three hours of frames
  EXPECT_EQ(clock.Now().ToIso8601(), "2024-05-18T03:00:00.5000000+02:00");

  // Negative, NaN and infinite steps are ignored: a fixed clock never runs backwards, and one bad
  // frame time must not spoil the carried fraction.
  clock.Advance(-5);
  clock.Advance(std::numeric_limits<double>::quiet_NaN());
  clock.Advance(std::numeric_limits<double>::infinity());
  EXPECT_EQ(clock.Now().ToIso8601(), "2024-05-18T03:00:00.5000000+02:00");

  // 0.4 of a tick and then 0.6 make one whole tick, which shows as the final 1 in the text below.
  clock.Advance(0.00000004);  // below a tick: carried, not lost
  clock.Advance(0.00000006);
  EXPECT_EQ(clock.Now().ToIso8601(), "2024-05-18T03:00:00.5000001+02:00");

  clock.Fix(At("2000-01-01T00:00:00Z"));  // refixing starts over
  EXPECT_EQ(clock.Now().ToIso8601(0), "2000-01-01T00:00:00+00:00");
}

// Without Fix the clock reads the system, so only bounds can be checked. The year check relies on
// the machine's own date being set. The round trip works on live ticks because the default output
// keeps all seven decimals.
TEST(ClockTest, SystemClockIsPlausibleLocalTime) {
  const LocalDateTime now = Clock().Now();
  EXPECT_GE(now.Year(), 2024);
  EXPECT_LE(now.offsetMinutes, LocalDateTime::kMaxOffsetMinutes);
  EXPECT_GE(now.offsetMinutes, -LocalDateTime::kMaxOffsetMinutes);
  auto back = LocalDateTime::Parse(now.ToIso8601());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ticks, now.ticks);
}

}  // namespace
}  // namespace sw
