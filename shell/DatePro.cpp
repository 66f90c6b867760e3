#include "shell/DatePro.h"

#include "framework/Exceptions.h"
#include "framework/Text.h"
#include "framework/Variant.h"
#include "shell/Keywords.h"

#include <array>
#include <cmath>
#include <span>
#include <vector>

namespace {

namespace Names = Keywords::TimesAndDates;

constexpr std::array kShortMonths{
    Names::monthJanuaryShort, Names::monthFebruaryShort, Names::monthMarchShort, Names::monthAprilShort,
    Names::monthMayShort,     Names::monthJuneShort,     Names::monthJulyShort,  Names::monthAugustShort,
    Names::monthSeptemberShort, Names::monthOctoberShort, Names::monthNovemberShort, Names::monthDecemberShort};
constexpr std::array kLongMonths{
    Names::monthJanuaryLong, Names::monthFebruaryLong, Names::monthMarchLong,     Names::monthAprilLong,
    Names::monthMayLong,     Names::monthJuneLong,     Names::monthJulyLong,      Names::monthAugustLong,
    Names::monthSeptemberLong, Names::monthOctoberLong, Names::monthNovemberLong, Names::monthDecemberLong};
constexpr std::array kShortDays{Names::daySundayShort,   Names::dayMondayShort, Names::dayTuesdayShort,
                                Names::dayWednesdayShort, Names::dayThursdayShort, Names::dayFridayShort,
                                Names::daySaturdayShort};
constexpr std::array kLongDays{Names::daySunday,   Names::dayMonday, Names::dayTuesday, Names::dayWednesday,
                               Names::dayThursday, Names::dayFriday, Names::daySaturday};

// Every name of a list in one language, asked for afresh.
std::vector<std::string> NameList(std::span<const fw::LocalizedConstant> constants, std::string_view language) {
  std::vector<std::string> names;
  for (const fw::LocalizedConstant& name : constants) names.push_back(name(language));
  return names;
}

// The name at a 1-based position of the list.
std::string NameAt(std::span<const fw::LocalizedConstant> constants, int position, std::string_view language) {
  const std::vector<std::string> names = NameList(constants, language);
  if (position < 1 || position > static_cast<int>(names.size()))
    throw fw::OutOfBoundsException("Index " + std::to_string(position - 1) + " is out of bounds.");
  return names[static_cast<size_t>(position - 1)];
}

// The month of a name in the user interface's names, else the English ones; 0 for none.
int MonthOfName(std::span<const fw::LocalizedConstant> constants, std::string_view name) {
  for (std::string_view language : {"", "en"}) {
    const int64_t index = fw::IndexOf(NameList(constants, language), name);
    if (index >= 0) return static_cast<int>(index) + 1;
  }
  return 0;
}

// The word at a 0-based position, as the framework's list reads raise for a missing one.
const std::string& Word(const std::vector<std::string>& words, size_t index) {
  if (index >= words.size())
    throw fw::OutOfBoundsException("Index " + std::to_string(index) + " is out of bounds.");
  return words[index];
}

} // namespace

// In doubles: a day count too large for 64-bit seconds lies beyond the calendar anyway.
void DatePro::AddDays(int64_t days) { SetTotalSeconds(TotalSeconds() + static_cast<double>(days) * 86400.0); }

void DatePro::SubtractDays(int64_t days) { SetTotalSeconds(TotalSeconds() - static_cast<double>(days) * 86400.0); }

int64_t DatePro::DaysFromNow() const {
  const DatePro now;
  // Moments, so a date kept in another zone than the local one counts right.
  // The framework's cut to 64 bits reads a moment of no number as none
  // and holds an infinite one at the end of the range.
  const int64_t seconds =
      fw::Variant((TotalSeconds() - GMTOffset() * 3600.0) - (now.TotalSeconds() - now.GMTOffset() * 3600.0))
          .Int64Value();
  const double days = static_cast<double>(seconds) / 60.0 / 60.0 / 24.0;
  return static_cast<int64_t>(seconds < 0 ? std::floor(days) : std::ceil(days));
}

std::string DatePro::ToString() const { return ISO8601(); }

void DatePro::FromDate(const fw::Date& other) {
  SetGMTOffset(other.GMTOffset());
  SetTotalSeconds(other.TotalSeconds());
}

void DatePro::FromString(std::string_view text) {
  if (fw::InStr(text, "T") > 0)
    SetISO8601(text);
  else
    SetSQLDateTime(text);
}

std::string DatePro::AbbreviatedDate() const {
  return std::to_string(Day()) + " " + ShortMonth() + " " + Digits(Year(), 4);
}

void DatePro::SetAbbreviatedDate(std::string_view text) {
  const std::vector<std::string> words = fw::Split(text, " ");
  const auto setMonth = [this](std::string_view word) {
    const std::string name = fw::Replace(word, ",", "");
    if (fw::Len(name) == 3)
      SetShortMonth(name);
    else
      SetLongMonth(name);
  };
  if (words.size() == 3) {
    SetDay(Number(words[0]));
    SetYear(Number(words[2]));
    setMonth(words[1]);
  } else if (words.size() == 2) {
    SetYear(Number(words[1]));
    setMonth(words[0]);
  } else if (words.size() == 1) {
    SetYear(Number(words[0]));
  }
}

std::string DatePro::ShortMonth() const { return NameAt(kShortMonths, Month(), Localisation); }

void DatePro::SetShortMonth(std::string_view name) {
  if (const int month = MonthOfName(kShortMonths, name)) SetMonth(month);
}

std::string DatePro::LongMonth() const { return NameAt(kLongMonths, Month(), Localisation); }

void DatePro::SetLongMonth(std::string_view name) {
  if (const int month = MonthOfName(kLongMonths, name)) SetMonth(month);
}

std::string DatePro::ShortDayOfWeek() const { return NameAt(kShortDays, DayOfWeek(), Localisation); }

std::string DatePro::LongDayOfWeek() const { return NameAt(kLongDays, DayOfWeek(), Localisation); }

std::string DatePro::MediumDate() const {
  return ShortDayOfWeek() + ", " + Digits(Day(), 2) + " " + ShortMonth() + " " + Digits(Year(), 4);
}

void DatePro::SetMediumDate(std::string_view text) {
  const std::vector<std::string> words = fw::Split(Word(fw::Split(text, ", "), 1), " ");
  const std::string& year = Word(words, 2);
  SetYear(Number(year));
  SetShortMonth(words[1]);
  SetDay(Number(words[0]));
}
