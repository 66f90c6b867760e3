/*
 * Pins how DatePro writes, reads and counts dates. The fixture removes the zone and language
 * variables, sets UTC and stops the clock, so the expected texts can be constants; TearDown puts
 * the process back as it was. Setter tests start from a known date and compare all clock fields
 * afterwards, which shows both what a text changed and what it left alone. Names of months and
 * days come from the shared table of localized strings, which some tests fill and TearDown
 * empties.
 */
#include "shell/DatePro.h"

#include <gtest/gtest.h>

#include "framework/Exceptions.h"
#include "framework/Localization.h"

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>

namespace {

constexpr double kMarchSeventh = 1709820309.0; // 2024-03-07 14:05:09 GMT, a Thursday

// Every test runs in a fixed zone, with a fixed clock and no stored names.
class DateProTest : public ::testing::Test {
protected:
  // The order matters: the old values are saved before they are removed, and tzset runs after TZ
  // is set because that is when the C library takes up the new zone.
  void SetUp() override {
    for (const char* name : {"TZ", "LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
      const char* value = std::getenv(name);
      // The value is copied into a string because getenv's pointer need not survive the change
      // below. An empty optional marks a variable that was not set, as distinct from one set to
      // nothing.
      mSaved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    setenv("TZ", "UTC", 1);
    tzset();
    // The DaysFromNow tests count from this moment; with a running clock, their cases at exact day
    // limits could tip over between two calls.
    fw::SetClockSource([] { return kMarchSeventh; });
  }
  void TearDown() override {
    fw::SetClockSource({});
    fw::LocalizedStrings().Clear();
    // A variable that was absent is removed again, not set to an empty text.
    for (auto& [name, value] : mSaved) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    tzset();
  }

  // The clock time stays 14:05:09 whatever the offset, so two offsets give two different moments.
  static DatePro At(double offset) { return DatePro(2024, 3, 7, 14, 5, 9, offset); }
  // The text carries no zone, so tests that care about the offset compare GMTOffset separately.
  static std::string Fields(const fw::Date& date) { return date.SQLDateTime(); }

private:
  // The names point to string literals, which live as long as the program; just the values need
  // copies.
  std::vector<std::pair<const char*, std::optional<std::string>>> mSaved;
};

// Offsets are in hours and may have a fraction: 5.75 is 5 hours and 0.75 × 60 = 45 minutes. The
// sign covers the whole offset, so -3.5 gives -03:30. Zero is Z in the ISO form but +0000 in the
// RFC form.
TEST_F(DateProTest, ZonesInTheISOAndRFCForms) {
  struct Case {
    double offset;
    const char *iso, *rfc;
  };
  const Case cases[] = {
      {0, "2024-03-07T14:05:09Z", "Thu, 7 Mar 2024 14:05:09 +0000"},
      {1, "2024-03-07T14:05:09+01:00", "Thu, 7 Mar 2024 14:05:09 +0100"},
      {-3.5, "2024-03-07T14:05:09-03:30", "Thu, 7 Mar 2024 14:05:09 -0330"},
      {5.75, "2024-03-07T14:05:09+05:45", "Thu, 7 Mar 2024 14:05:09 +0545"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(At(c.offset).ISO8601(), c.iso);
    EXPECT_EQ(At(c.offset).ToString(), c.iso);
    EXPECT_EQ(At(c.offset).RFC2822(), c.rfc);
  }
}

TEST_F(DateProTest, NamedFormsInTheLanguageOfLocalisation) {
  DatePro date = At(0);
  EXPECT_EQ(date.AbbreviatedDate(), "7 Mar 2024");
  EXPECT_EQ(date.MediumDate(), "Thu, 07 Mar 2024");
  EXPECT_EQ(date.LongMonth(), "March");
  EXPECT_EQ(date.ShortMonth(), "Mar");
  EXPECT_EQ(date.LongDayOfWeek(), "Thursday");
  EXPECT_EQ(date.ShortDayOfWeek(), "Thu");
  EXPECT_EQ(date.FileTimeStamp(), "2024-03-07_14-05-09");
  EXPECT_EQ(date.SQLTime(), "14:05:09");
  // The year is padded to four digits, while the day in this form is not padded.
  EXPECT_EQ(DatePro(999, 3, 7, 0, 0, 0, 0).AbbreviatedDate(), "7 Mar 0999");
  fw::LocalizedStrings().Set("de", "TimesAndDates.monthMarchLong", "M\xC3\xA4rz");
  fw::LocalizedStrings().Set("de", "TimesAndDates.dayThursdayShort", "Do");
  // Names are looked up when asked for, so the same object changes language here. Each name falls
  // back by itself: no German short March is stored, so MediumDate joins the German "Do" with the
  // English "Mar".
  date.Localisation = "de";
  EXPECT_EQ(date.LongMonth(), "M\xC3\xA4rz");
  EXPECT_EQ(date.MediumDate(), "Do, 07 Mar 2024");
}

TEST_F(DateProTest, AbbreviatedDateSetterReadsOneToThreeWords) {
  struct Case {
    const char *text, *fields;
  };
  // Three words are day, month and year, two are month and year, one is the year; parts not given
  // keep their value, hence day 15 in "March 2024". Commas are dropped. An unknown month such as
  // "Foo" leaves January while day and year still change. Four words change nothing, and an empty
  // text reads as year 0.
  const Case cases[] = {
      {"7 Mar 2024", "2024-03-07 10:00:00"},      {"7 March 2024", "2024-03-07 10:00:00"},
      {"7 Mar, 2024", "2024-03-07 10:00:00"},     {"March 2024", "2024-03-15 10:00:00"},
      {"March, 2024", "2024-03-15 10:00:00"},     {"2024", "2024-01-15 10:00:00"},
      {"May 2024", "2024-05-15 10:00:00"},        {"7 Foo 2024", "2024-01-07 10:00:00"},
      {"Thu 7 Mar 2024", "2020-01-15 10:00:00"},  {"", "0000-01-15 10:00:00"},
  };
  for (const Case& c : cases) {
    DatePro date(2020, 1, 15, 10, 0, 0, 0);
    date.SetAbbreviatedDate(c.text);
    EXPECT_EQ(Fields(date), c.fields) << c.text;
  }
}

TEST_F(DateProTest, MediumDateSetterIgnoresTheWeekdayAndNeedsThreeWords) {
  DatePro date(2020, 1, 15, 10, 0, 0, 0);
  // 7 March 2024 was a Thursday; the wrong weekday is passed over, not checked.
  date.SetMediumDate("Mon, 07 Mar 2024");
  EXPECT_EQ(Fields(date), "2024-03-07 10:00:00");
  EXPECT_EQ(date.LongMonth(), "March");
  // Both texts have three words in all, one lacking the year and the other the weekday. The setter
  // throws before it changes a field.
  for (const char* text : {"Thu, 07 Mar", "07 Mar 2024"}) {
    DatePro unchanged(2020, 1, 15, 10, 0, 0, 0);
    EXPECT_THROW(unchanged.SetMediumDate(text), fw::OutOfBoundsException) << text;
    EXPECT_EQ(Fields(unchanged), "2020-01-15 10:00:00") << text;
  }
}

TEST_F(DateProTest, MonthSettersTryTheInterfaceNamesThenEnglishButNeverLocalisation) {
  setenv("LANG", "de_DE.UTF-8", 1);
  // The German list calls January "Mar" on purpose, so that the German and the English list
  // disagree about the same word and the result shows which was asked first.
  fw::LocalizedStrings().Set("de", "TimesAndDates.monthJanuaryShort", "Mar");
  fw::LocalizedStrings().Set("de", "TimesAndDates.monthMayLong", "Mai");
  fw::LocalizedStrings().Set("fr", "TimesAndDates.monthMarchLong", "mars");
  DatePro date(2020, 6, 15, 0, 0, 0, 0);
  date.SetShortMonth("Mar"); // the interface's list comes first
  EXPECT_EQ(date.Month(), 1);
  date.SetShortMonth("Apr");
  EXPECT_EQ(date.Month(), 4);
  date.SetLongMonth("Mai");
  EXPECT_EQ(date.Month(), 5);
  // Localisation affects reading alone. French has no stored May, so LongMonth answers in English,
  // and the setter does not know "mars" although French has it. Names not found leave the month at
  // 5.
  date.Localisation = "fr";
  EXPECT_EQ(date.LongMonth(), "May");
  date.SetLongMonth("mars");
  date.SetShortMonth("Xyz");
  EXPECT_EQ(date.Month(), 5);
}

TEST_F(DateProTest, ISO8601SetterByLength) {
  struct Case {
    const char* text;
    const char* fields;
    double offset;
  };
  // Short texts set just the parts they name, so the day stays 15 and the time 10:00:00. Month and
  // day may have one digit, T and Z may be lower case, and a fraction of a second does not show in
  // the fields.
  const Case cases[] = {
      {"2024", "2024-01-15 10:00:00", 0},
      {"2024-03", "2024-03-15 10:00:00", 0},
      {"2024-3-7", "2024-03-07 10:00:00", 0},
      {"2024-03-07t14:05:09z", "2024-03-07 14:05:09", 0},
      {"2024-03-07T14:05:09.250+01:00", "2024-03-07 14:05:09", 1},
      // The zone's minutes count: the clock time stays as written.
      {"2024-03-07T14:05:09-03:30", "2024-03-07 14:05:09", -3.5},
  };
  for (const Case& c : cases) {
    DatePro date(2020, 1, 15, 10, 0, 0, 0);
    date.SetISO8601(c.text);
    EXPECT_EQ(Fields(date), c.fields) << c.text;
    EXPECT_EQ(date.GMTOffset(), c.offset) << c.text;
  }
  DatePro date(2020, 1, 15, 10, 0, 0, 0);
  // An hour without minutes fits no accepted form; the date must come out untouched.
  EXPECT_THROW(date.SetISO8601("2024-03-07T14"), fw::UnsupportedFormatException);
  EXPECT_EQ(Fields(date), "2020-01-15 10:00:00");
}

TEST_F(DateProTest, FromStringRestoresWhatToStringWrote) {
  for (double offset : {0.0, 2.0, -5.0, 5.5, -3.5}) {
    const DatePro original = At(offset);
    DatePro copy(2000, 1, 1, 0, 0, 0, 0);
    copy.FromString(original.ToString());
    EXPECT_EQ(Fields(copy), Fields(original)) << offset;
    EXPECT_EQ(copy.GMTOffset(), offset);
    EXPECT_EQ(copy, original);
  }
  DatePro date(2000, 1, 1, 0, 0, 0, 0);
  date.FromString("2024-03-07 14:05:09");
  EXPECT_EQ(Fields(date), "2024-03-07 14:05:09");
  // Any t sends the text to the ISO 8601 setter, a weekday's too.
  EXPECT_THROW(date.FromString("Sat, 07 Mar"), fw::UnsupportedFormatException);
}

TEST_F(DateProTest, CompactFormsAndUnixEpochRoundTrip) {
  DatePro date = At(0);
  EXPECT_EQ(date.YMD(), "20240307");
  EXPECT_EQ(date.YMDHMS(), "20240307140509");
  EXPECT_EQ(date.UnixEpoch(), kMarchSeventh);
  DatePro copy(2000, 1, 1, 0, 0, 0, 0);
  copy.SetYMDHMS(date.YMDHMS());
  EXPECT_EQ(Fields(copy), "2024-03-07 14:05:09");
  copy.SetYMD("19991231");
  // Setting the day alone keeps the time from the text before.
  EXPECT_EQ(Fields(copy), "1999-12-31 14:05:09");
  EXPECT_EQ(DatePro(1970, 1, 1, 0, 0, 0, 0).UnixEpoch(), 0);
  copy.SetUnixEpoch(0);
  EXPECT_EQ(Fields(copy), "1970-01-01 00:00:00");
  copy.SetSQLTime("14:05:59");
  EXPECT_EQ(copy.SQLTime(), "14:05:59");
  // The parts are stored as they are read: hour and minute are already 16 and 07 when the missing
  // seconds raise the exception, and 59 remains from before. Callers who catch it hold a changed
  // date.
  EXPECT_THROW(copy.SetSQLTime("16:07"), fw::OutOfBoundsException);
  EXPECT_EQ(copy.SQLTime(), "16:07:59");
  EXPECT_EQ(DatePro::Chop("abc", 3), "");
}

TEST_F(DateProTest, DaysFromNowCountsAnyPartOfADayAwayFromZero) {
  struct Case {
    double seconds;
    int64_t days;
  };
  // Fractions of a second are dropped first, then any started day counts in full. So 36 hours are
  // 1.5 days and give 2, two seconds give 1, half a second gives 0, and 86401 seconds give 2 where
  // 86400 give 1.
  const Case cases[] = {{36 * 3600, 2}, {-36 * 3600, -2}, {2, 1},         {-2, -1},
                        {0.5, 0},       {-0.5, 0},        {86400, 1},     {86401, 2}};
  for (const Case& c : cases) {
    DatePro date;
    date.SetTotalSeconds(date.TotalSeconds() + c.seconds);
    EXPECT_EQ(date.DaysFromNow(), c.days) << c.seconds;
  }
  // The same moment kept in another zone is still today.
  DatePro elsewhere;
  elsewhere.SetGMTOffset(5.5);
  EXPECT_EQ(elsewhere.DaysFromNow(), 0);
}

// A moment of no number is no day away; an infinite one is as far as 64-bit
// seconds reach, in its direction.
TEST_F(DateProTest, DaysFromNowOfAMomentThatIsNoFiniteNumber) {
  using Limits = std::numeric_limits<double>;
  // The division leaves a rest of 55,807 seconds, and a started day counts in full, so
  // 106,751,991,167,300 days become one more.
  constexpr int64_t kFarthest = std::numeric_limits<int64_t>::max() / 86400 + 1;
  const std::pair<double, int64_t> cases[] = {
      {Limits::quiet_NaN(), 0}, {Limits::infinity(), kFarthest}, {-Limits::infinity(), -kFarthest}};
  for (const auto& [seconds, days] : cases) {
    DatePro date;
    date.SetTotalSeconds(seconds);
    EXPECT_EQ(date.DaysFromNow(), days) << seconds;
  }
  DatePro offsetless;
  // Here the seconds are finite and the offset is not a number; the answer is the same.
  offsetless.SetGMTOffset(Limits::quiet_NaN());
  EXPECT_EQ(offsetless.DaysFromNow(), 0);
}

TEST_F(DateProTest, DayArithmeticAndFromDate) {
  DatePro date = At(0);
  const double start = date.TotalSeconds();
  date.AddDays(1);
  EXPECT_EQ(date.TotalSeconds(), start + 86400);
  // Subtracting a negative count adds, so the date is now two days on.
  date.SubtractDays(-1);
  EXPECT_EQ(date.TotalSeconds(), start + 2 * 86400);
  date.SubtractDays(2);
  DatePro copy;
  // The offset comes along with the clock fields; without it the same fields would mean another
  // moment.
  copy.FromDate(fw::Date(2024, 3, 7, 14, 5, 9, -3.5));
  EXPECT_EQ(copy.GMTOffset(), -3.5);
  EXPECT_EQ(Fields(copy), "2024-03-07 14:05:09");
  EXPECT_EQ(copy.Localisation, "default");
}

} // namespace
