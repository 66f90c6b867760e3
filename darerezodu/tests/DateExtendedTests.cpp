#include "darerezodu/DateExtended.h"
#include "framework/Exceptions.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

using NativeSubclass::DateExtended;

namespace {

DateExtended MayFirst(double offset) { return DateExtended(2024, 5, 1, 10, 20, 30, offset); }

} // namespace

TEST(DateExtended, TextFormsWithOffsets) {
  struct Case {
    double offset;
    const char* iso;
    const char* rfc;
  };
  const Case cases[] = {
      {0, "2024-05-01T10:20:30Z", "Wed, 1 May 2024 10:20:30 +0000"},
      {2, "2024-05-01T10:20:30+02:00", "Wed, 1 May 2024 10:20:30 +0200"},
      {-5, "2024-05-01T10:20:30-05:00", "Wed, 1 May 2024 10:20:30 -0500"},
      {-3.5, "2024-05-01T10:20:30-03:30", "Wed, 1 May 2024 10:20:30 -0330"},
      {5.75, "2024-05-01T10:20:30+05:45", "Wed, 1 May 2024 10:20:30 +0545"},
  };
  for (const Case& c : cases) {
    const DateExtended date = MayFirst(c.offset);
    EXPECT_EQ(date.ISO8601(), c.iso);
    EXPECT_EQ(date.RFC2822(), c.rfc);
  }
}

// An offset that is no number or is infinite names no hours: the texts end
// with the time. One beyond any clock's is held where its hours fit an integer.
TEST(DateExtended, TextFormsWithOddOffsets) {
  using Limits = std::numeric_limits<double>;
  struct Case {
    double offset;
    const char* iso;
    const char* rfc;
  };
  const Case cases[] = {
      {Limits::quiet_NaN(), "2024-05-01T10:20:30", "Wed, 1 May 2024 10:20:30"},
      {Limits::infinity(), "2024-05-01T10:20:30", "Wed, 1 May 2024 10:20:30"},
      {-Limits::infinity(), "2024-05-01T10:20:30", "Wed, 1 May 2024 10:20:30"},
      {Limits::max(), "2024-05-01T10:20:30+1000000000000000:00", "Wed, 1 May 2024 10:20:30 +100000000000000000"},
      {Limits::lowest(), "2024-05-01T10:20:30-1000000000000000:00", "Wed, 1 May 2024 10:20:30 -100000000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    const DateExtended date = MayFirst(c.offset);
    EXPECT_EQ(date.ISO8601(), c.iso);
    EXPECT_EQ(date.RFC2822(), c.rfc);
  }
}

// An offset of no finite number set on a date keeps its fields: the texts
// write the date it held, without an offset, and a finite offset set after
// it stands beside the same fields.
TEST(DateExtended, OddOffsetSetKeepsTheDate) {
  using Limits = std::numeric_limits<double>;
  for (double offset : {Limits::quiet_NaN(), Limits::infinity(), -Limits::infinity()}) {
    SCOPED_TRACE(offset);
    DateExtended date = MayFirst(2);
    date.SetGMTOffset(offset);
    EXPECT_EQ(date.ISO8601(), "2024-05-01T10:20:30");
    EXPECT_EQ(date.RFC2822(), "Wed, 1 May 2024 10:20:30");
    date.SetGMTOffset(-3.5);
    EXPECT_EQ(date.ISO8601(), "2024-05-01T10:20:30-03:30");
  }
}

TEST(DateExtended, CompactForms) {
  DateExtended date(2024, 5, 1, 9, 5, 3, 0);
  EXPECT_EQ(date.FileTimeStamp(), "2024-05-01_09-05-03");
  EXPECT_EQ(date.YMD(), "20240501");
  EXPECT_EQ(date.YMDHMS(), "20240501090503");
  EXPECT_EQ(date.SQLTime(), "09:05:03");

  date.SetYMDHMS("19991231235958");
  EXPECT_EQ(date.SQLDateTime(), "1999-12-31 23:59:58");
  // Year, month and day are assigned one after another, and the date
  // normalises each: 31 February is 2 March before the day is set.
  date.SetYMD("20240229");
  EXPECT_EQ(date.SQLDateTime(), "2024-03-29 23:59:58");
}

TEST(DateExtended, ISO8601SetterWithOffsetKeepsItsMinutes) {
  const std::pair<const char*, double> cases[] = {
      {"2024-05-01t10:20:30z", 0},
      {"2024-05-01T10:20:30.250+02:00", 2},
      {"2024-05-01T10:20:30-03:30", -3.5},
      {"2024-05-01T10:20:30+05:45", 5.75},
  };
  for (const auto& [text, offset] : cases) {
    DateExtended date = MayFirst(0);
    date.SetISO8601(text);
    EXPECT_EQ(date.SQLDateTime(), "2024-05-01 10:20:30") << text;
    EXPECT_DOUBLE_EQ(date.GMTOffset(), offset) << text;
  }
  DateExtended date = MayFirst(0);
  date.SetISO8601("2024-05-01T10:20:30-03:30");
  EXPECT_EQ(date.ISO8601(), "2024-05-01T10:20:30-03:30");
}

TEST(DateExtended, ISO8601SetterOfPartialDates) {
  DateExtended date(2020, 2, 3, 4, 5, 6, 0);
  date.SetISO8601("2024");
  EXPECT_EQ(date.SQLDateTime(), "2024-02-03 04:05:06");
  date.SetISO8601("2023-07");
  EXPECT_EQ(date.SQLDateTime(), "2023-07-03 04:05:06");
  date.SetISO8601("2022-5-1");
  EXPECT_EQ(date.SQLDateTime(), "2022-05-01 04:05:06");
  // A year past int's range is held at its end, never turned into a year before Christ.
  date.SetISO8601("2147483648");
  EXPECT_GT(date.Year(), 100000000);
}

TEST(DateExtended, ISO8601SetterRefusesOtherLengths) {
  for (const char* text : {"", "202", "2024-05-01T10:20:30", "2024-05-01T10:20"}) {
    DateExtended date = MayFirst(1);
    EXPECT_THROW(date.SetISO8601(text), fw::UnsupportedFormatException) << text;
    EXPECT_EQ(date.ISO8601(), "2024-05-01T10:20:30+01:00");
  }
}

TEST(DateExtended, SQLTimeSetterAssignsWhatItFindsThenFails) {
  DateExtended date = MayFirst(0);
  EXPECT_THROW(date.SetSQLTime("11:22"), fw::OutOfBoundsException);
  EXPECT_EQ(date.SQLTime(), "11:22:30");
  date.SetSQLTime("01:02:03:04");
  EXPECT_EQ(date.SQLTime(), "01:02:03");
}

TEST(DateExtended, UnixEpochShiftsTotalSeconds) {
  DateExtended date = MayFirst(0);
  date.SetTotalSeconds(2082844800.0);
  EXPECT_EQ(date.UnixEpoch(), 0.0);
  date.SetUnixEpoch(1.5);
  EXPECT_EQ(date.TotalSeconds(), 2082844801.5);
}

TEST(DateExtended, Chop) {
  EXPECT_EQ(DateExtended::Chop("abcdef", 3), "abc");
  EXPECT_EQ(DateExtended::Chop("abcdef", 6), "");
  EXPECT_EQ(DateExtended::Chop("abcdef", 9), "");
  EXPECT_EQ(DateExtended::Chop("äöü", 1), "äö");
  EXPECT_EQ(DateExtended::Chop("abcdef", -1), "abcdef");
  EXPECT_EQ(DateExtended::Chop("abcdef", INT64_MIN), "abcdef");
}
