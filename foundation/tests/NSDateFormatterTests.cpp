/*
 * Covers the date formatter wrapper: patterns, styles, locale, symbol names, day periods and the
 * date at which the Gregorian calendar begins. Settings are written through the wrapper and then
 * read back, or judged by the text they produce for a known instant. Some tests also talk to the
 * native object by selector, which shows that wrapper and formatter share one state. UnixTime
 * supplies the expected instants and a formatter fixed to UTC renders them, so results do not
 * shift with the zone of the machine. System versions are simulated for members that exist only
 * from 10.6 on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/RecordingDouble.h"
#include "bridge/testing/ScopedSystemVersion.h"
#include "foundation/NSArray.h"
#include "foundation/NSDateFormatter.h"
#include "foundation/NSLocale.h"
#include "foundation/NSTimeZone.h"
#include "foundation/tests/DateFormatterSymbolLists.h"
#include "foundation/tests/DateTesting.h"

namespace Cocoa {
namespace {

using Style = NSDateFormatter::NSDateFormatterStyle;
using Behavior = NSDateFormatter::NSDateFormatterBehavior;

class NSDateFormatterTest : public FixedZoneTest {
protected:
  // Sets the zone explicitly, because a formatter otherwise uses the default one and the hours, or
  // even the day, would differ from the UTC values given to UnixTime.
  static fw::Ref<NSDateFormatter> UTCFormatter(std::string_view pattern) {
    auto formatter = fw::New<NSDateFormatter>();
    formatter->SetDateFormat(pattern);
    formatter->SetTimeZone(fw::New<NSTimeZone>("UTC"));
    return formatter;
  }
};

TEST_F(NSDateFormatterTest, PatternRoundTripAndUnparseableText) {
  auto formatter = UTCFormatter("yyyy-MM-dd HH:mm:ss");
  const double instant = UnixTime(2021, 7, 4, 13, 45, 30);
  EXPECT_EQ("2021-07-04 13:45:30", formatter->StringValue(NSDate::DateSince1970(instant)));
  auto parsed = formatter->DateValue("2021-07-04 13:45:30");
  ASSERT_TRUE(IsValid(parsed));
  EXPECT_DOUBLE_EQ(instant, parsed->TimeIntervalSince1970());
  // Text that does not fit the pattern gives null, so a caller can tell it from a real date such
  // as the epoch.
  EXPECT_EQ(nullptr, formatter->DateValue("hello"));
}

TEST_F(NSDateFormatterTest, PatternWrittenIsThePatternTheNativeFormatterHolds) {
  auto formatter = UTCFormatter("dd.MM.yyyy");
  EXPECT_EQ("dd.MM.yyyy", formatter->DateFormat());
  EXPECT_EQ("dd.MM.yyyy", Send<std::string>(formatter->Id(), "dateFormat"));
  // Changes the pattern behind the wrapper's back. The next read must see it, so the wrapper may
  // not keep a copy of its own.
  Send<void>(formatter->Id(), "setDateFormat:", "HH:mm");
  EXPECT_EQ("HH:mm", formatter->DateFormat());
}

TEST_F(NSDateFormatterTest, AbsentDateGivesEmptyTextWithoutSending) {
  // Stands in for the native formatter and records what it is sent. The encoding "@@:@" describes
  // a method that returns an object and takes self, the selector and one object.
  RecordingDouble native("LorewrightRecordingFormatter", {{"stringFromDate:", "@@:@"}});
  auto formatter = fw::New<NSDateFormatter>(native.NewInstance(), true);
  EXPECT_EQ("", formatter->StringValue(nullptr));
  // A wrapper without a native date counts as absent, just like a null reference.
  EXPECT_EQ("", formatter->StringValue(fw::New<NSDate>(nullptr, false)));
  EXPECT_TRUE(native.Sent().empty());
}

TEST_F(NSDateFormatterTest, SnowLeopardGates) {
  auto date = NSDate::DateSince1970(UnixTime(2021, 7, 4, 13, 45, 30));
  auto formatter = fw::New<NSDateFormatter>();
  {
    // Lives in an inner block so that the simulated 10.5 is over before 10.6 is set up below.
    ScopedSystemVersion leopard("10.5");
    EXPECT_EQ("", NSDateFormatter::LocalizedString(date, Style::Short, Style::Short));
    // Under 10.5 the call is harmless, but the property still reads false afterwards; the setting
    // is therefore made again under 10.6.
    formatter->SetDoesRelativeDateFormatting(true);
    EXPECT_FALSE(formatter->DoesRelativeDateFormatting());
  }
  ScopedSystemVersion snowLeopard("10.6");
  EXPECT_NE("", NSDateFormatter::LocalizedString(date, Style::Short, Style::Short));
  formatter->SetDoesRelativeDateFormatting(true);
  EXPECT_TRUE(formatter->DoesRelativeDateFormatting());
}

// Each list is as long as the calendar has names: 2 eras, 12 months, 4 quarters, 7 weekdays.
TEST_F(NSDateFormatterTest, EverySymbolListIsWrittenAndReadsTheNativeList) {
  auto formatter = fw::New<NSDateFormatter>();
  // Expects English month names, so the test depends on the locale a new formatter starts with.
  EXPECT_EQ("January", formatter->MonthSymbols()->ToStringArray().at(0));
  for (const DateFormatterSymbolList& list : DateFormatterSymbolLists()) {
    SCOPED_TRACE(list.getter);
    // The outer parentheses are required, since a call binds tighter than the .* operator. The
    // list entry holds pointers to a getter and a setter, which lets one loop drive all the
    // properties.
    std::vector<std::string> names = ((*formatter).*list.get)()->ToStringArray();
    ASSERT_FALSE(names.empty());
    // Builds names from the getter and the position, so that no two lists share a value; a setter
    // wired to the wrong list would show up in the comparison.
    for (size_t k = 0; k < names.size(); ++k) names[k] = std::string(list.getter) + " " + std::to_string(k + 1);
    ((*formatter).*list.set)(fw::New<NSArray>(names));
    ((*formatter).*list.set)(nullptr);
    // Read after a second write with null: the names from the first write must still be there, as
    // null is ignored and does not clear the list.
    fw::Ref<NSArray> first = ((*formatter).*list.get)();
    ASSERT_TRUE(IsValid(first));
    EXPECT_EQ(names, first->ToStringArray());
    // Asks the native formatter by the getter's selector, to make sure that the names arrived
    // there and are not merely remembered by the wrapper.
    EXPECT_EQ(WrapBorrowed<NSArray>(Send<id>(formatter->Id(), list.getter))->ToStringArray(), names);
    // A second read gives another wrapper, so callers cannot compare lists by reference.
    EXPECT_NE(first, ((*formatter).*list.get)());
  }
}

TEST_F(NSDateFormatterTest, WeekdayNamesFormatTheirDays) {
  // Each field draws on a different list: EEEE on the full names, EEE on the short ones, cccc and
  // ccc on their standalone forms. A list left unset would break one of the four words.
  auto formatter = UTCFormatter("EEEE EEE cccc ccc");
  const std::vector<std::string> names{"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
  formatter->SetWeekdaySymbols(fw::New<NSArray>(names));
  formatter->SetShortWeekdaySymbols(fw::New<NSArray>(names));
  formatter->SetStandaloneWeekdaySymbols(fw::New<NSArray>(names));
  formatter->SetShortStandaloneWeekdaySymbols(fw::New<NSArray>(names));
  // 17 December 2026 is a Thursday, the fifth name, because the lists start with Sunday. The 20th,
  // a Sunday, checks the first entry.
  EXPECT_EQ("Th Th Th Th", formatter->StringValue(NSDate::DateSince1970(UnixTime(2026, 12, 17, 12, 0, 0))));
  EXPECT_EQ("Su Su Su Su", formatter->StringValue(NSDate::DateSince1970(UnixTime(2026, 12, 20, 12, 0, 0))));
}

TEST_F(NSDateFormatterTest, DayPeriodSymbolsReadBackAndFormatTheirHours) {
  // "hh" counts hours from 1 to 12, so 13:45 appears as 01 and only the day period tells it from
  // the morning.
  auto formatter = UTCFormatter("hh a");
  formatter->SetAMSymbol("morning");
  formatter->SetPMSymbol("evening");
  EXPECT_EQ("morning", formatter->AMSymbol());
  EXPECT_EQ("evening", formatter->PMSymbol());
  EXPECT_EQ("09 morning", formatter->StringValue(NSDate::DateSince1970(UnixTime(2021, 7, 4, 9, 45, 30))));
  EXPECT_EQ("01 evening", formatter->StringValue(NSDate::DateSince1970(UnixTime(2021, 7, 4, 13, 45, 30))));
}

// 4 July 1500 of the Gregorian calendar is 24 June of the Julian one, which
// the formatter's calendar keeps until 1582 unless told otherwise.
TEST_F(NSDateFormatterTest, GregorianStartDateReadsBackAndDecidesTheCalendarOfEarlierDates) {
  auto formatter = UTCFormatter("yyyy-MM-dd");
  const auto date = NSDate::DateSince1970(UnixTime(1500, 7, 4, 12, 0, 0));
  // Without a start date set, the property reads null even though the calendar does have its
  // changeover in 1582.
  EXPECT_EQ(nullptr, formatter->GregorianStartDate());
  EXPECT_EQ("1500-06-24", formatter->StringValue(date));
  // Any start before July 1500 would do; the year 1000 puts the tested date on the Gregorian side.
  const auto start = NSDate::DateSince1970(UnixTime(1000, 1, 1, 0, 0, 0));
  formatter->SetGregorianStartDate(start);
  ASSERT_TRUE(IsValid(formatter->GregorianStartDate()));
  EXPECT_DOUBLE_EQ(start->TimeIntervalSince1970(), formatter->GregorianStartDate()->TimeIntervalSince1970());
  EXPECT_EQ("1500-07-04", formatter->StringValue(date));
  // Here null does have an effect: it removes the start date and brings back the default
  // changeover, unlike null given to the symbol lists.
  formatter->SetGregorianStartDate(nullptr);
  EXPECT_EQ(nullptr, formatter->GregorianStartDate());
  EXPECT_EQ("1500-06-24", formatter->StringValue(date));
}

// A later start keeps the Julian calendar until it: 15 December 2026 of the
// Gregorian calendar is 2 December of the Julian one, and 1 January 2100
// follows 18 December 2099. Text reads back as the calendar it names.
TEST_F(NSDateFormatterTest, GregorianStartDateLaterKeepsTheJulianCalendarUntilIt) {
  auto formatter = UTCFormatter("yyyy-MM-dd");
  const double start = UnixTime(2100, 1, 1, 0, 0, 0);
  formatter->SetGregorianStartDate(NSDate::DateSince1970(start));
  EXPECT_DOUBLE_EQ(start, formatter->GregorianStartDate()->TimeIntervalSince1970());
  EXPECT_EQ("2026-12-02", formatter->StringValue(NSDate::DateSince1970(UnixTime(2026, 12, 15, 12, 0, 0))));
  // One day, 86400 seconds, before the start is still Julian. The two calendars are 13 days apart
  // by then, so 31 December reads as the 18th.
  EXPECT_EQ("2099-12-18", formatter->StringValue(NSDate::DateSince1970(start - 86400)));
  EXPECT_EQ("2100-01-01", formatter->StringValue(NSDate::DateSince1970(start)));
  EXPECT_EQ("2200-03-01", formatter->StringValue(NSDate::DateSince1970(UnixTime(2200, 3, 1, 12, 0, 0))));
  // Parsing follows the same rule backwards: 2 December is taken as Julian and gives the instant
  // of 15 December, at midnight since the pattern has no time. The 2150 date lies after the start
  // and is taken as it stands.
  EXPECT_DOUBLE_EQ(UnixTime(2026, 12, 15, 0, 0, 0), formatter->DateValue("2026-12-02")->TimeIntervalSince1970());
  EXPECT_DOUBLE_EQ(UnixTime(2150, 6, 1, 0, 0, 0), formatter->DateValue("2150-06-01")->TimeIntervalSince1970());
}

TEST_F(NSDateFormatterTest, DefaultBehaviorBelongsToTheClass) {
  // The default is shared by the whole process, so it is saved and put back. The check between
  // uses EXPECT, which continues after a failure; an ASSERT would leave the changed value for
  // later tests.
  const Behavior saved = NSDateFormatter::DefaultFormatterBehavior();
  NSDateFormatter::SetDefaultFormatterBehavior(Behavior::Behavior10_4);
  EXPECT_EQ(Behavior::Behavior10_4, NSDateFormatter::DefaultFormatterBehavior());
  NSDateFormatter::SetDefaultFormatterBehavior(saved);
}

TEST_F(NSDateFormatterTest, SettingsAreWrittenAndRead) {
  auto formatter = fw::New<NSDateFormatter>();
  formatter->SetDateStyle(Style::Long);
  formatter->SetTimeStyle(Style::None);
  formatter->SetLocale(fw::New<NSLocale>("de_DE"));
  auto start = NSDate::DateSince1970(0);
  formatter->SetTwoDigitStartDate(start);
  EXPECT_EQ(Style::Long, formatter->DateStyle());
  EXPECT_EQ(Style::None, formatter->TimeStyle());
  EXPECT_NE("", formatter->AMSymbol());
  EXPECT_EQ("de_DE", formatter->Locale()->LocaleIdentifier());
  EXPECT_TRUE(formatter->TwoDigitStartDate()->IsEqual(start));
  formatter->SetLocale(nullptr);
  // After the reset the locale may be absent or some other one, so null is handled before the
  // identifier is read; what counts is that "de_DE" is gone.
  EXPECT_NE("de_DE", formatter->Locale() ? formatter->Locale()->LocaleIdentifier() : "");
  // A null locale is accepted and still yields a pattern.
  EXPECT_NE("", NSDateFormatter::LocalizedDateFormat("yMMMd", nullptr));
}

} // namespace
} // namespace Cocoa
