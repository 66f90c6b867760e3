/*
 * Exercises Date's conversion to and from seconds, its normalising setters, offsets and SQL texts,
 * then the process-wide tick and clock sources behind Ticks and the default Date. Most
 * expectations compare SQLDateTime, which shows the fields in the date's own offset. The tests
 * that replace TZ or a source change state shared by the whole process, so they put it back before
 * they end, or later tests would see it.
 */
#include "framework/Date.h"
#include "framework/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace fw {
namespace {

TEST(DateTest, TotalSecondsCountFrom1904InTheDatesOwnOffset) {
  struct Case {
    Date date;
    double totalSeconds;
  };
  // 1970 is 66 years after 1904 with 17 leap days: 24107 * 86400 = 2082844800. 1900 was no leap
  // year, so March 1 lies 1460 - 59 = 1401 days before the epoch. A different offset with the same
  // fields gives the same count.
  const Case cases[] = {
      {Date(1904, 1, 1, 0, 0, 0, 0), 0},
      {Date(1904, 1, 1, 0, 0, 0, -3.5), 0},
      {Date(1903, 12, 31, 23, 59, 59, 0), -1},
      {Date(1970, 1, 1, 0, 0, 0, 0), 2082844800},
      {Date(1900, 3, 1, 0, 0, 0, 0), -1401 * 86400.0},
      {Date(2024, 2, 29, 12, 0, 0, 5.75), 3792052800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date.SQLDateTime());
    EXPECT_EQ(c.date.TotalSeconds(), c.totalSeconds);
    // Only the offset is shared with the case's date, so every field checked below must come from
    // SetTotalSeconds.
    Date back(2000, 1, 1, 0, 0, 0, c.date.GMTOffset());
    back.SetTotalSeconds(c.totalSeconds);
    EXPECT_EQ(back.SQLDateTime(), c.date.SQLDateTime());
  }
}

// Weekdays count from Sunday as 1. One second before the epoch must round down into 1903, not
// towards zero.
TEST(DateTest, FieldsAndWeekdaysAcrossTheEpoch) {
  const Date before(1903, 12, 31, 23, 59, 59, 0);
  EXPECT_EQ(before.Year(), 1903);
  EXPECT_EQ(before.Second(), 59);
  EXPECT_EQ(before.DayOfWeek(), 5); // a Thursday
  EXPECT_EQ(before.DayOfYear(), 365);
  const Date leap(2024, 12, 31, 0, 0, 0, 0);
  EXPECT_EQ(leap.DayOfYear(), 366);
  EXPECT_EQ(leap.DayOfWeek(), 3); // a Tuesday
}

TEST(DateTest, TotalSecondsBeyondTheCalendarStayUsable) {
  Date date(2000, 1, 1, 0, 0, 0, 0);
  // NaN counts as zero seconds, and the setter that follows works on from there.
  date.SetTotalSeconds(std::nan(""));
  EXPECT_EQ(date.SQLDateTime(), "1904-01-01 00:00:00");
  date.SetDay(2);
  EXPECT_EQ(date.SQLDateTime(), "1904-01-02 00:00:00");
  for (double huge : {1e300, -HUGE_VAL}) {
    date.SetTotalSeconds(huge);
    EXPECT_GT(std::abs(date.Year()), 100000000);
    EXPECT_GE(date.DayOfWeek(), 1);
  }
}

// Each step starts from the result of the one before: month 0 of 2024-02-02 is December 2023, and
// hour -1 of that midnight is 23:00 the day before.
TEST(DateTest, SettersNormalise) {
  Date date(2023, 12, 31, 23, 59, 59, 0);
  date.SetMonth(13);
  EXPECT_EQ(date.SQLDateTime(), "2024-01-31 23:59:59");
  date.SetDay(32);
  EXPECT_EQ(date.SQLDate(), "2024-02-01");
  date.SetSecond(60);
  EXPECT_EQ(date.SQLDateTime(), "2024-02-02 00:00:00");
  date.SetMonth(0);
  EXPECT_EQ(date.SQLDate(), "2023-12-02");
  date.SetHour(-1);
  EXPECT_EQ(date.SQLDateTime(), "2023-12-01 23:00:00");
}

TEST(DateTest, FractionalOffsetKeepsTheMoment) {
  Date date(2024, 5, 1, 10, 20, 30, 0);
  const Date same = date;
  date.SetGMTOffset(-3.5);
  EXPECT_EQ(date.SQLDateTime(), "2024-05-01 06:50:30");
  EXPECT_EQ(date, same);
  // 10:00 at offset 2 is 08:00 GMT, so it sorts before 09:00 GMT although its hour is larger.
  EXPECT_LT(Date(2024, 5, 1, 10, 0, 0, 2), Date(2024, 5, 1, 9, 0, 0, 0));
}

TEST(DateTest, SqlTexts) {
  Date date(2024, 5, 1, 10, 20, 30, 0);
  date.SetSQLDate("1999-12-31");
  EXPECT_EQ(date.SQLDateTime(), "1999-12-31 10:20:30");
  date.SetSQLDateTime("2001-02-03 04:05:06");
  EXPECT_EQ(date.SQLDateTime(), "2001-02-03 04:05:06");
  EXPECT_EQ(Date(812, 3, 4, 0, 0, 0, 0).SQLDate(), "0812-03-04");
  for (const char* bad : {"", "2001-02", "2001-02-03-04", "2001-xx-03", "2001-02-03 04:05"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(date.SetSQLDateTime(bad), UnsupportedFormatException);
  }
  // A rejected text leaves the date as the last good one set it.
  EXPECT_EQ(date.SQLDateTime(), "2001-02-03 04:05:06");
}

TEST(DateTest, SQLDateTimeSetsAWholeSecond) {
  Date date(2001, 2, 3, 4, 5, 6, 0.0);
  // The 0.75 must not survive the SQL text, or the total would end in .75.
  date.SetTotalSeconds(date.TotalSeconds() + 0.75);
  date.SetSQLDateTime("1970-01-01 00:00:00");
  EXPECT_EQ(date.TotalSeconds(), 2082844800.0);
}

TEST(DateTest, LocalZoneComesFromTZ) {
  const char* saved = std::getenv("TZ");
  // Copied, because setenv may invalidate the pointer getenv returned.
  const std::string previous = saved ? saved : "";
  setenv("TZ", "America/St_Johns", 1);
  tzset();
  const Date winter(2024, 1, 15, 12, 0, 0);
  const Date now;
  const Date fromUnix = Date::FromUnixTime(0);
  // TZ goes back before the expectations; the dates made above keep the offset they were given.
  if (saved) setenv("TZ", previous.c_str(), 1); else unsetenv("TZ");
  tzset();
  EXPECT_EQ(winter.GMTOffset(), -3.5);
  EXPECT_EQ(winter.Hour(), 12);
  EXPECT_EQ(fromUnix.SQLDateTime(), "1969-12-31 20:30:00");
  // The zone is at -3.5 in winter and -2.5 in summer, so this holds on whatever day the test runs.
  EXPECT_LE(now.GMTOffset(), -2.5);
}

TEST(DateTest, TicksMoveForward) {
  const double start = Microseconds();
  const int64_t ticks = Ticks();
  EXPECT_LE(ticks, Ticks());
  EXPECT_LT(start, Microseconds());
}

TEST(DateTest, TickSourceCanBeReplacedAndRestored) {
  const TickSource steady = SetTickSource([] { return int64_t{42}; });
  EXPECT_EQ(Ticks(), 42);
  EXPECT_EQ(SetTickSource(steady)(), 42); // hands back the installed source
  EXPECT_NE(Ticks(), 42);
  SetTickSource({}); // an empty source means the steady clock again
  const int64_t ticks = Ticks();
  EXPECT_LE(ticks, Ticks());
  EXPECT_GT(ticks, 42);
}

} // namespace
TEST(DateTest, ClockSourceFixesNow) {
  const char* saved = std::getenv("TZ");
  const std::string previous = saved ? saved : "";
  // The fixed moment is read in local time, so the zone is pinned for the fields to match GMT.
  setenv("TZ", "UTC", 1);
  tzset();
  SetClockSource([] { return 1709820309.0; }); // 2024-03-07 14:05:09 GMT
  const Date now;
  SetClockSource({});
  const Date later;
  if (saved) setenv("TZ", previous.c_str(), 1); else unsetenv("TZ");
  tzset();
  EXPECT_EQ(now.SQLDateTime(), "2024-03-07 14:05:09");
  EXPECT_GT(later.Year(), 2024);
}

} // namespace fw
