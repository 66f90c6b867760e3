/*
 * Keeps a date as seconds since 1904 in its own offset from GMT and converts that total to
 * calendar fields and back. The field getters split the total anew on each call; the field setters
 * split it, change one field and assemble it again, which carries values out of range into the
 * larger fields. Comparisons take the offset off first, so they see moments, not wall-clock
 * readings. The clock behind Date() and the tick counter are process-wide functions that callers
 * can replace; no lock guards them, so install one before other threads read the time.
 */
#include "framework/Date.h"

#include "framework/Exceptions.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

namespace fw {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// From 1904-01-01 to 1970-01-01.
constexpr int64_t kDaysFrom1904To1970 = 24107;
constexpr double kSecondsFrom1904To1970 = kDaysFrom1904To1970 * kSecondsPerDay;

// Rounds towards minus infinity where C++ division truncates towards zero: FloorDiv(-1, 86400) is
// -1, so the second before 1904 falls on the day before it and not on day 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The whole seconds of a total, held where the calendar arithmetic cannot
// overflow (about 285 million years either way); NaN counts as 0.
int64_t WholeSeconds(double totalSeconds) {
  constexpr double kLimit = 9e15;
  // NaN would pass through the clamp, and converting it to an integer is undefined.
  if (std::isnan(totalSeconds)) return 0;
  return static_cast<int64_t>(std::floor(std::clamp(totalSeconds, -kLimit, kLimit)));
}

// Days since 1970-01-01 of a proleptic Gregorian date; month 1…12.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  // The year is counted from March, so that a leap day comes last in it; January and February
  // belong to the year before.
  year -= month <= 2;
  const int64_t era = FloorDiv(year, 400);
  const int64_t yearOfEra = year - era * 400;
  // The division yields the days before a month counted from March: 0 for March, 155 / 5 = 31 for
  // April, 308 / 5 = 61 for May.
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 400 Gregorian years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int64_t& year, int64_t& month, int64_t& day) {
  days += 719468;
  const int64_t era = FloorDiv(days, 146097);
  const int64_t dayOfEra = days - era * 146097;
  // The leap days passed so far are taken out before dividing by 365. Day 1460, the leap day that
  // ends the fourth year, becomes 1459 and stays in year 3.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Inverts the month formula of DaysFromCivil: day 31 of the March-based year gives 157 / 153 =
  // 1, which is April, and the day comes out as 31 - 31 + 1 = 1.
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = yearOfEra + era * 400 + (month <= 2);
}

double LocalOffsetHours(time_t moment) {
  std::tm local{};
  if (!localtime_r(&moment, &local)) return 0;
  return static_cast<double>(local.tm_gmtoff) / 3600.0;
}

double SystemClock() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

ClockSource& CurrentClock() {
  // A local static is set up on first use, so a Date built while other statics are initialised
  // already finds a clock.
  static ClockSource clock = SystemClock;
  return clock;
}

// "2024-05-01" style: exactly `count` decimal integers joined by `separator`.
std::vector<int> ParseNumbers(std::string_view text, char separator, size_t count) {
  const auto invalid = [&] {
    return UnsupportedFormatException("\"" + std::string(text) + "\" is not a valid date text.");
  };
  std::vector<int> numbers;
  size_t start = 0;
  for (;;) {
    const size_t end = std::min(text.find(separator, start), text.size());
    const std::string_view piece = text.substr(start, end - start);
    int value = 0;
    const auto [rest, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared too: "1x"
    // fails, as do an empty piece and a number too large for int. Ranges are not checked; Assign
    // turns 2024-02-30 into 1 March.
    if (piece.empty() || error != std::errc() || rest != piece.data() + piece.size()) {
      throw invalid();
    }
    numbers.push_back(value);
    if (end == text.size()) break;
    start = end + 1;
  }
  if (numbers.size() != count) throw invalid();
  return numbers;
}

// The pattern must take exactly three long long values; the casts make the arguments fit %lld
// whatever type int64_t is.
std::string Format(const char* pattern, int64_t a, int64_t b, int64_t c) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, static_cast<long long>(a), static_cast<long long>(b),
                static_cast<long long>(c));
  return buffer;
}

} // namespace

Date::Date() : Date(FromUnixTime(CurrentClock()())) {}

Date::Date(int year, int month, int day, int hour, int minute, int second)
    : Date(year, month, day, hour, minute, second, 0) {
  // The offset the local zone has at that wall-clock time.
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // A negative value lets mktime work out whether daylight saving time applies; it then fills in
  // tm_gmtoff.
  local.tm_isdst = -1;
  time_t moment = mktime(&local);
  // Only the offset is replaced, so the fields keep reading as given; SetGMTOffset would move
  // them. If mktime reports failure with -1, the offset in force now is used.
  mGMTOffset = moment == static_cast<time_t>(-1) ? LocalOffsetHours(time(nullptr))
                                                 : static_cast<double>(local.tm_gmtoff) / 3600.0;
}

Date::Date(int year, int month, int day, int hour, int minute, int second, double gmtOffset)
    : mGMTOffset(gmtOffset) {
  Assign({year, month, day, hour, minute, second});
}

Date Date::FromUnixTime(double seconds) {
  // Just a starting object: both its total and its offset are replaced below.
  Date date(1904, 1, 1, 0, 0, 0, 0);
  date.mGMTOffset = LocalOffsetHours(static_cast<time_t>(std::floor(seconds)));
  date.mTotalSeconds = seconds + kSecondsFrom1904To1970 + date.mGMTOffset * 3600.0;
  return date;
}

Date::Fields Date::Split() const {
  const int64_t whole = WholeSeconds(mTotalSeconds);
  const int64_t days = FloorDiv(whole, kSecondsPerDay);
  // The floored day count keeps this within 0 to 86399. A total of -1 gives day -1 and second
  // 86399, which reads 1903-12-31 23:59:59.
  const int64_t secondOfDay = whole - days * kSecondsPerDay;
  Fields fields{};
  CivilFromDays(days - kDaysFrom1904To1970, fields.year, fields.month, fields.day);
  fields.hour = secondOfDay / 3600;
  fields.minute = secondOfDay / 60 % 60;
  fields.second = secondOfDay % 60;
  return fields;
}

void Date::Assign(const Fields& fields) {
  // The part below a second survives a change of field. Taking the floor keeps it from 0 up to 1
  // for negative totals too.
  const double fraction =
      std::isfinite(mTotalSeconds) ? mTotalSeconds - std::floor(mTotalSeconds) : 0;
  // Month 13 gives FloorDiv(12, 12) = 1, so January of the next year; month 0 gives -1, so
  // December of the year before.
  const int64_t year = fields.year + FloorDiv(fields.month - 1, 12);
  const int64_t month = fields.month - 1 - FloorDiv(fields.month - 1, 12) * 12 + 1;
  // The day is added as a plain count from the first of the month, so day 0 lands on the last day
  // of the month before.
  const int64_t days = DaysFromCivil(year, month, 1) + kDaysFrom1904To1970 + fields.day - 1;
  mTotalSeconds = static_cast<double>(days * kSecondsPerDay + fields.hour * 3600 +
                                      fields.minute * 60 + fields.second) +
                  fraction;
}

int Date::Year() const { return static_cast<int>(Split().year); }
int Date::Month() const { return static_cast<int>(Split().month); }
int Date::Day() const { return static_cast<int>(Split().day); }
int Date::Hour() const { return static_cast<int>(Split().hour); }
int Date::Minute() const { return static_cast<int>(Split().minute); }
int Date::Second() const { return static_cast<int>(Split().second); }

// Each call normalises at once, so the order of setters matters: 31 January 2024 with month 2
// becomes 2 March. To reach 28 February, set the day first.
void Date::SetField(int64_t Fields::*field, int value) {
  Fields fields = Split();
  fields.*field = value;
  Assign(fields);
}

void Date::SetYear(int year) { SetField(&Fields::year, year); }
void Date::SetMonth(int month) { SetField(&Fields::month, month); }
void Date::SetDay(int day) { SetField(&Fields::day, day); }
void Date::SetHour(int hour) { SetField(&Fields::hour, hour); }
void Date::SetMinute(int minute) { SetField(&Fields::minute, minute); }
void Date::SetSecond(int second) { SetField(&Fields::second, second); }

// Adding 7 keeps the remainder positive before 1904: day -1 gives 11 % 7 + 1 = 5, a Thursday.
int Date::DayOfWeek() const {
  const int64_t days = FloorDiv(WholeSeconds(mTotalSeconds), kSecondsPerDay);
  // 1904-01-01 was a Friday (6).
  return static_cast<int>((days % 7 + 7 + 5) % 7 + 1);
}

int Date::DayOfYear() const {
  const Fields fields = Split();
  const int64_t days = FloorDiv(WholeSeconds(mTotalSeconds), kSecondsPerDay);
  return static_cast<int>(days - kDaysFrom1904To1970 - DaysFromCivil(fields.year, 1, 1) + 1);
}

// An offset that is no finite number names no clock to move the fields to:
// they stay as they read, as they do for a date made with such an offset.
void Date::SetGMTOffset(double hours) {
  // The total moves by the difference in offsets, which leaves Moment() unchanged: from +1 to +3
  // adds 7200 seconds, and 12:00 reads 14:00.
  if (std::isfinite(hours) && std::isfinite(mGMTOffset)) mTotalSeconds += (hours - mGMTOffset) * 3600.0;
  mGMTOffset = hours;
}

std::string Date::SQLDate() const {
  const Fields fields = Split();
  return Format("%04lld-%02lld-%02lld", fields.year, fields.month, fields.day);
}

std::string Date::SQLDateTime() const {
  const Fields fields = Split();
  return SQLDate() + " " + Format("%02lld:%02lld:%02lld", fields.hour, fields.minute, fields.second);
}

void Date::SetSQLDate(std::string_view text) {
  // Parsing comes before any change, so a text that raises leaves the date as it was.
  const std::vector<int> date = ParseNumbers(text, '-', 3);
  Fields fields = Split();
  fields.year = date[0];
  fields.month = date[1];
  fields.day = date[2];
  Assign(fields);
}

void Date::SetSQLDateTime(std::string_view text) {
  const size_t blank = text.find(' ');
  if (blank == std::string_view::npos) {
    throw UnsupportedFormatException("\"" + std::string(text) + "\" is not a valid date text.");
  }
  const std::vector<int> date = ParseNumbers(text.substr(0, blank), '-', 3);
  const std::vector<int> time = ParseNumbers(text.substr(blank + 1), ':', 3);
  // A full clock reading names a whole second: no fraction of the old moment stays.
  mTotalSeconds = 0;
  Assign({date[0], date[1], date[2], time[0], time[1], time[2]});
}

// 12:00 at +1 and 13:00 at +2 give the same value here. A NaN total or offset makes the date
// unequal even to itself, hence the partial ordering.
double Date::Moment() const { return mTotalSeconds - mGMTOffset * 3600.0; }

bool Date::operator==(const Date& other) const { return Moment() == other.Moment(); }

std::partial_ordering Date::operator<=>(const Date& other) const {
  return Moment() <=> other.Moment();
}

namespace {

int64_t SteadyTicks() {
  using namespace std::chrono;
  return duration_cast<duration<int64_t, std::ratio<1, 60>>>(steady_clock::now().time_since_epoch())
      .count();
}

TickSource& CurrentTickSource() {
  static TickSource source = SteadyTicks;
  return source;
}

} // namespace

ClockSource SetClockSource(ClockSource source) {
  return std::exchange(CurrentClock(), source ? std::move(source) : SystemClock);
}

int64_t Ticks() { return CurrentTickSource()(); }

TickSource SetTickSource(TickSource source) {
  // The source moved out is replaced on the next line, before anyone calls it.
  TickSource previous = std::move(CurrentTickSource());
  CurrentTickSource() = source ? std::move(source) : SteadyTicks;
  return previous;
}

double Microseconds() {
  using namespace std::chrono;
  return duration<double, std::micro>(steady_clock::now().time_since_epoch()).count();
}

} // namespace fw
