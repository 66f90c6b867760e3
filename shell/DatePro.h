#pragma once
// The framework date with day arithmetic and named text forms: month and
// weekday names in the language of Localisation, and the compact, ISO 8601,
// RFC 2822 and Unix forms of the extended date. Kept for the forms it adds;
// the error report reads only its SQLDateTime.
#include "darerezodu/DateExtended.h"

#include <cstdint>
#include <string>
#include <string_view>

class DatePro : public NativeSubclass::DateExtended {
public:
  using NativeSubclass::DateExtended::DateExtended;
  DatePro() = default;
  explicit DatePro(const fw::Date& date) { fw::Date::operator=(date); }

  // The language code of the month and weekday names the getters write.
  std::string Localisation = "default";

  virtual void AddDays(int64_t days);
  virtual void SubtractDays(int64_t days);
  // Whole days from now to this date, any part of a day counting as a whole
  // one, away from zero.
  virtual int64_t DaysFromNow() const;
  // The ISO 8601 text.
  virtual std::string ToString() const;
  // Takes the other date's offset, then its moment.
  virtual void FromDate(const fw::Date& other);
  // ISO 8601 when the text holds a "T" in either case, else SQL date-time.
  virtual void FromString(std::string_view text);

  // "7 Mar 2024". The setter reads "7 Mar 2024", "7 March, 2024",
  // "March 2024" or "2024" and sets day, year and month as far as present.
  std::string AbbreviatedDate() const;
  void SetAbbreviatedDate(std::string_view text);
  // Month names; the setters look the name up among the user interface's
  // names, then the English ones, and change nothing when neither has it.
  std::string ShortMonth() const;
  void SetShortMonth(std::string_view name);
  std::string LongMonth() const;
  void SetLongMonth(std::string_view name);
  std::string ShortDayOfWeek() const;
  std::string LongDayOfWeek() const;
  // "Thu, 07 Mar 2024". The setter ignores the weekday.
  std::string MediumDate() const;
  void SetMediumDate(std::string_view text);
};
