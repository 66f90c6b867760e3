/*
 * Checks calendar arithmetic on dates with known answers, then checks which messages the wrappers
 * send. The date tests build moments with UnixTime and set the calendar's zone to UTC, so the
 * expected fields do not depend on the machine's zone. Units are bit flags: Components takes
 * several joined with |, while the ordinality and range calls take one unit counted inside
 * another. The last two tests put a RecordingDouble in place of the native object and compare the
 * selectors it noted, in order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "bridge/testing/RecordingDouble.h"
#include "bridge/testing/ScopedSystemVersion.h"
#include "foundation/NSCalendar.h"
#include "foundation/NSDateComponents.h"
#include "foundation/NSLocale.h"
#include "foundation/NSTimeZone.h"
#include "foundation/tests/DateTesting.h"

namespace Cocoa {
namespace {

// Native calendar units.
constexpr uint32_t Year = 4, Month = 8, Day = 16, Hour = 32, Minute = 64, Second = 128, Week = 256, Weekday = 512;

class NSCalendarTest : public FixedZoneTest {
protected:
  // Returns a new calendar on each call, so a test may change the zone or week rules without
  // touching another test. The zone is set explicitly because a calendar otherwise starts in the
  // default one, which would shift the hours and possibly the day.
  static fw::Ref<NSCalendar> GregorianUTC() {
    auto calendar = fw::New<NSCalendar>(NSLocale::NSGregorianCalendar());
    calendar->SetTimeZone(fw::New<NSTimeZone>("UTC"));
    return calendar;
  }
};

TEST_F(NSCalendarTest, ComponentsOfAKnownUTCDate) {
  auto calendar = GregorianUTC();
  auto date = NSDate::DateSince1970(UnixTime(2021, 7, 4, 13, 45, 30));
  // Everything from year down to second is requested because DateFromComponents has to rebuild the
  // exact moment from these parts below.
  auto parts = calendar->Components(Year | Month | Day | Hour | Minute | Second | Weekday, date);
  ASSERT_TRUE(IsValid(parts));
  EXPECT_EQ(2021, parts->Year());
  EXPECT_EQ(7, parts->Month());
  EXPECT_EQ(4, parts->Day());
  EXPECT_EQ(13, parts->Hour());
  EXPECT_EQ(45, parts->Minute());
  EXPECT_EQ(30, parts->Second());
  EXPECT_EQ(1, parts->Weekday());  // a Sunday
  EXPECT_FALSE(parts->isLeapMonth());
  EXPECT_DOUBLE_EQ(date->TimeIntervalSince1970(), calendar->DateFromComponents(parts)->TimeIntervalSince1970());

  auto week = NSDate::DateSince1970(UnixTime(2021, 7, 11, 13, 45, 30));
  // The two moments are a week apart at the same clock time, so with Day as the sole unit the
  // difference is exactly 7.
  EXPECT_EQ(7, calendar->Components(Day, date, week)->Day());
  // Only the day is set on these fresh components, so adding them moves the date by 7 days and
  // leaves the clock time alone.
  auto step = fw::New<NSDateComponents>(NSObject::Initialize(NSObject::Allocate("NSDateComponents")), true);
  step->SetDay(7);
  EXPECT_DOUBLE_EQ(week->TimeIntervalSince1970(),
                   calendar->DateByAddingComponents(step, date, 0)->TimeIntervalSince1970());
  EXPECT_EQ(NSLocale::NSGregorianCalendar(), calendar->Identifier());
}

TEST_F(NSCalendarTest, LeapMonthReadsBackAndDaysHaveTheirMinimumRange) {
  auto parts = fw::New<NSDateComponents>(NSObject::Initialize(NSObject::Allocate("NSDateComponents")), true);
  EXPECT_FALSE(parts->isLeapMonth());
  parts->SetLeapMonth(true);
  EXPECT_TRUE(parts->isLeapMonth());
  parts->SetLeapMonth(false);
  EXPECT_FALSE(parts->isLeapMonth());
  auto calendar = GregorianUTC();
  // A range is a first value and a length. Days start at 1 and the shortest month has 28; hours
  // start at 0, so {0, 24} means 0 to 23.
  EXPECT_EQ((NSRange{1, 28}), calendar->MinimumRangeOfUnit(Day));
  EXPECT_EQ((NSRange{1, 12}), calendar->MinimumRangeOfUnit(Month));
  EXPECT_EQ((NSRange{0, 24}), calendar->MinimumRangeOfUnit(Hour));
}

TEST_F(NSCalendarTest, OrdinalitiesAndRangesOfUnitsInUnits) {
  auto calendar = GregorianUTC();
  // Decides the Weekday row below: with Monday first, a Tuesday is day 2 of its week; with Sunday
  // first it would be day 3.
  calendar->SetFirstWeekday(2);  // Monday
  const auto date = NSDate::DateSince1970(UnixTime(2026, 12, 15, 13, 45, 30));  // a Tuesday
  // Ordinalities count from 1 even where the field starts at 0, so 13:45:30 is in hour 14, minute
  // 46 and second 31. Day 349 is 365 less the 16 days left after 15 December.
  const struct {
    uint32_t smaller, larger;
    uint32_t ordinality;
    NSRange range;
  } cases[] = {{Day, Month, 15, {1, 31}},     {Day, Year, 349, {1, 365}},     {Month, Year, 12, {1, 12}},
               {Hour, Day, 14, {0, 24}},      {Minute, Hour, 46, {0, 60}},    {Second, Minute, 31, {0, 60}},
               {Weekday, Week, 2, {1, 7}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.smaller << " in " << c.larger);
    EXPECT_EQ(c.ordinality, calendar->OrdinalityOfUnit(c.smaller, c.larger, date));
    EXPECT_EQ(c.range, calendar->RangeOfUnit(c.smaller, c.larger, date));
  }
  const auto february = NSDate::DateSince1970(UnixTime(2024, 2, 10, 0, 0, 0));
  // The range follows the month of the given date: 29 days in February 2024, against the
  // calendar-wide minimum of 28.
  EXPECT_EQ((NSRange{1, 29}), calendar->RangeOfUnit(Day, Month, february));
  // A unit that is not counted inside the other.
  constexpr uint64_t NotFound = uint64_t(INT64_MAX);
  // The ordinality comes back as 32 bits, so the 64-bit NotFound arrives as its low half,
  // 0xFFFFFFFF. Ranges keep the full 64-bit value.
  EXPECT_EQ(uint32_t(NotFound), calendar->OrdinalityOfUnit(Year, Day, date));
  EXPECT_EQ((NSRange{NotFound, NotFound}), calendar->RangeOfUnit(Year, Day, date));
  // A date of no moment is counted nowhere.
  const auto never = NSDate::DateSince1970(std::numeric_limits<double>::infinity());
  EXPECT_EQ(uint32_t(NotFound), calendar->OrdinalityOfUnit(Day, Month, never));
  EXPECT_EQ((NSRange{NotFound, NotFound}), calendar->RangeOfUnit(Day, Month, never));
}

// 15 December 2026 is 5 Tevet 5787, a month of 29 days in a year of 13
// months, and 6 Rajab 1448, a month of 29 days.
TEST_F(NSCalendarTest, OtherCalendarsCountTheirOwnDaysAndMonths) {
  const auto date = NSDate::DateSince1970(UnixTime(2026, 12, 15, 13, 45, 30));
  // Tevet is the fourth month counted from Tishri, and Rajab is the seventh Islamic month, hence 4
  // and 7 in the month column.
  const struct {
    std::string identifier;
    uint32_t day;
    NSRange days;
    uint32_t month;
    NSRange months;
  } cases[] = {{NSLocale::NSHebrewCalendar(), 5, {1, 29}, 4, {1, 13}},
               {NSLocale::NSIslamicCalendar(), 6, {1, 29}, 7, {1, 12}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.identifier);
    auto calendar = fw::New<NSCalendar>(c.identifier);
    // The zone can change the day: 13:45 UTC is already 00:45 on 16 December in a zone eleven
    // hours ahead.
    calendar->SetTimeZone(fw::New<NSTimeZone>("UTC"));
    EXPECT_EQ(c.day, calendar->OrdinalityOfUnit(Day, Month, date));
    EXPECT_EQ(c.days, calendar->RangeOfUnit(Day, Month, date));
    EXPECT_EQ(c.month, calendar->OrdinalityOfUnit(Month, Year, date));
    EXPECT_EQ(c.months, calendar->RangeOfUnit(Month, Year, date));
    EXPECT_EQ(int64_t(c.day), calendar->Components(Day, date)->Day());
  }
}

TEST_F(NSCalendarTest, WeekRulesAreWrittenAndRead) {
  auto calendar = GregorianUTC();
  calendar->SetFirstWeekday(2);
  calendar->SetMinimumDaysInFirstWeek(4);
  EXPECT_EQ(2u, calendar->FirstWeekday());
  EXPECT_EQ(4u, calendar->MinimumDaysInFirstWeek());
  calendar->SetTimeZone(fw::New<NSTimeZone>("Asia/Tokyo"));
  // Tokyo keeps no daylight saving time, so the offset is nine hours whatever the day the test
  // runs.
  EXPECT_EQ(9 * 3600, calendar->TimeZone()->SecondsFromGMT());
}

TEST_F(NSCalendarTest, CalendarWithoutObjectAnswersNothing) {
  // With a nil Id, these reads give null, zero and an empty range instead of throwing.
  auto calendar = fw::New<NSCalendar>(nullptr, false);
  EXPECT_EQ(nullptr, calendar->Components(Day, NSDate::Now()));
  EXPECT_EQ(0u, calendar->FirstWeekday());
  EXPECT_EQ(NSRange{}, calendar->MaximumRangeOfUnit(Day));
}

// Units as the native method received them, and an ordinality wider than 32 bits.
uint64_t gUnitsReceived = 0;
// A method implementation is a plain function and cannot capture, so the units leave through a
// global. The parameter is 64 bits wide in order to show how the upper half was filled.
id ComponentsFromDate(id, SEL selector, uint64_t units, id) {
  RecordingDouble::Note(selector);
  gUnitsReceived = units;
  return nullptr;
}
uint64_t WideOrdinality(id, SEL selector, uint64_t, uint64_t, id) {
  RecordingDouble::Note(selector);
  // This is 2^32 + 5, so keeping the low 32 bits leaves 5.
  return 0x100000005ull;
}

TEST_F(NSCalendarTest, UnitsGoWidenedWithZerosAndResultsComeBackCut) {
  // The encodings must match the functions above: the return type comes first, then @ for the
  // object and : for the selector, then the arguments, with Q for an unsigned 64-bit integer.
  RecordingDouble native("LorewrightRecordingCalendar",
                         {{"components:fromDate:", "@@:Q@", RecordingDouble::Implementation(&ComponentsFromDate)},
                          {"ordinalityOfUnit:inUnit:forDate:", "Q@:QQ@", RecordingDouble::Implementation(&WideOrdinality)}});
  auto calendar = fw::New<NSCalendar>(native.NewInstance(), true);
  // Bit 31 is set on purpose. Widened as a signed value it would arrive as 0xFFFFFFFF80000010.
  EXPECT_EQ(nullptr, calendar->Components(0x80000010u, nullptr));
  EXPECT_EQ(0x80000010ull, gUnitsReceived);
  EXPECT_EQ(5u, calendar->OrdinalityOfUnit(Day, Month, nullptr));
  EXPECT_EQ((std::vector<std::string>{"components:fromDate:", "ordinalityOfUnit:inUnit:forDate:"}), native.Sent());
}

TEST_F(NSCalendarTest, DateComponentsSendOnlyFromTheirSystemVersions) {
  // The double has every accessor used below, so a message missing from the record was held back
  // by the system version and not by a missing method.
  RecordingDouble native("LorewrightRecordingDateComponents",
                         {{"calendar", "@@:"}, {"setCalendar:", "v@:@"}, {"date", "@@:"},
                          {"quarter", "q@:"}, {"setQuarter:", "v@:q"}, {"timeZone", "@@:"},
                          {"setTimeZone:", "v@:@"}, {"weekOfMonth", "q@:"}, {"setWeekOfMonth:", "v@:q"},
                          {"weekOfYear", "q@:"}, {"setWeekOfYear:", "v@:q"}, {"yearForWeekOfYear", "q@:"},
                          {"setYearForWeekOfYear:", "v@:q"}});
  auto parts = fw::New<NSDateComponents>(native.NewInstance(), true);
  // The order of these calls must match the expected lists, because the comparison includes the
  // order of sending.
  const auto touchEveryGatedField = [&parts] {
    parts->Calendar();
    parts->SetCalendar(nullptr);
    parts->DateComponent();
    parts->Quarter();
    parts->SetQuarter(1);
    parts->TimeZone();
    parts->SetTimeZone(nullptr);
    parts->WeekOfMonth();
    parts->SetWeekOfMonth(1);
    parts->WeekOfYear();
    parts->SetWeekOfYear(1);
    parts->YearForWeekOfYear();
    parts->SetYearForWeekOfYear(1);
  };
  using Sends = std::vector<std::string>;
  // Getter and setter of one field can start at different versions: setCalendar: is already sent
  // at 10.5 but calendar first appears at 10.7, and quarter is sent at 10.6 but setQuarter: is
  // not.
  const struct {
    const char* version;
    Sends sent;
  } cases[] = {
      {"10.5", Sends{"setCalendar:", "setWeekOfYear:"}},
      {"10.6", Sends{"setCalendar:", "quarter", "setWeekOfYear:"}},
      {"10.7", Sends{"calendar", "setCalendar:", "date", "quarter", "setQuarter:", "timeZone", "setTimeZone:",
                     "weekOfMonth", "setWeekOfMonth:", "weekOfYear", "setWeekOfYear:", "yearForWeekOfYear",
                     "setYearForWeekOfYear:"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // Applies to one pass of the loop, so each row runs under its own version.
    ScopedSystemVersion version(c.version);
    // The double keeps its record between passes; without clearing, the 10.6 row would also hold
    // the two sends from 10.5.
    native.Clear();
    touchEveryGatedField();
    EXPECT_EQ(c.sent, native.Sent());
  }
}

} // namespace
} // namespace Cocoa
