/*
 * Turns a date into fixed text layouts or Unix seconds and reads them back. The writers pad the
 * date's components through Digits and join them; the readers cut the text into pieces, pass each
 * through Number and assign them from the largest unit down. Only the long ISO form differs: it
 * sets the GMT offset first and leaves the rest to SetSQLDateTime. Both writers that print an
 * offset share SplitOffset, so they round it alike.
 */
#include "darerezodu/DateExtended.h"

#include "darerezodu/StringLib.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace NativeSubclass {

namespace {

// 66 years of 365 days plus 17 leap days make 24107 days, times 86400 seconds.
constexpr double kSecondsFrom1904To1970 = 2082844800.0;

// The sign stands apart from the hours because zero hours cannot carry it: -0.5 becomes true, 0,
// 30.
struct OffsetParts {
  bool negative;
  int64_t hours;
  int64_t minutes;
};

// Nothing for an offset that is no number or is infinite: it names no
// hours. A larger one than any clock's is held where its hours fit an integer.
std::optional<OffsetParts> SplitOffset(double offset) {
  if (!std::isfinite(offset)) return std::nullopt;
  constexpr double kLargest = 1e15;
  const double magnitude = std::min(std::fabs(offset), kLargest);
  const double hours = std::trunc(magnitude);
  // The small guard keeps 5.75 hours from reading as 44.999… minutes.
  const double minutes = std::trunc((magnitude - hours) * 60.0 + 1e-9);
  return OffsetParts{offset < 0, static_cast<int64_t>(hours), static_cast<int64_t>(minutes)};
}

} // namespace

// The width is a minimum, never a cut: 7 at width 2 gives "07", while 2024 stays whole.
std::string DateExtended::Digits(int64_t value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
  return buffer;
}

int DateExtended::Number(std::string_view piece) {
  // Held to int's range: a year of 2147483648 must not turn negative.
  return static_cast<int>(std::clamp<int64_t>(StringLib::IntegerValue(piece), std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

std::string DateExtended::FileTimeStamp() const {
  return Digits(Year(), 4) + "-" + Digits(Month(), 2) + "-" + Digits(Day(), 2) + "_" +
         Digits(Hour(), 2) + "-" + Digits(Minute(), 2) + "-" + Digits(Second(), 2);
}

std::string DateExtended::ISO8601() const {
  std::string text = fw::Replace(SQLDateTime(), " ", "T");
  // An offset of zero is written as Z, and one that is not finite gets no suffix at all; -5.5 ends
  // in "-05:30".
  if (GMTOffset() == 0) return text + "Z";
  const std::optional<OffsetParts> offset = SplitOffset(GMTOffset());
  if (!offset) return text;
  return text + (offset->negative ? "-" : "+") + Digits(offset->hours, 2) + ":" + Digits(offset->minutes, 2);
}

void DateExtended::SetISO8601(std::string_view text) {
  // Spelling Z out makes the last six characters the offset in every long form. The length is
  // measured afterwards, so "2024-05-06T07:08:09Z" counts as 25, while the same text without its Z
  // has 19 and is refused.
  std::string value = fw::ReplaceAll(fw::Uppercase(text), "Z", "+00:00");
  const int64_t length = fw::Len(value);
  if (length == 4) {
    SetYear(Number(value));
  } else if (length == 7) {
    SetYear(Number(fw::Left(value, 4)));
    SetMonth(Number(fw::Right(value, 2)));
  } else if (length >= 8 && length <= 10) {
    const std::vector<std::string> fields = fw::Split(value, "-");
    // A text with fewer than two dashes gives empty pieces here instead of an index past the end.
    const auto field = [&](size_t index) { return index < fields.size() ? fields[index] : ""; };
    SetYear(Number(field(0)));
    SetMonth(Number(field(1)));
    SetDay(Number(field(2)));
  } else if (length >= 22) {
    value = fw::ReplaceAll(value, "T", " ");
    // ±hh:mm, minutes included: -03:30 is three and a half hours west.
    const std::string offset = fw::Right(value, 6);
    // Positions count from 1, so this skips the sign, which is applied to hours and minutes
    // together below: "-03:30" gives -(3 + 30 / 60) = -3.5.
    const double hours = std::fabs(double(Number(fw::Mid(offset, 2, 2))));
    const double minutes = double(Number(fw::Mid(offset, 5, 2)));
    const double sign = fw::Left(offset, 1) == "-" ? -1.0 : 1.0;
    SetGMTOffset(sign * (hours + minutes / 60.0));
    value = Chop(value, 6);
    // Fractional seconds are cut, not rounded: "07:08:09.750" keeps 09.
    const int64_t fraction = fw::InStr(value, ".");
    if (fraction > 0) value = fw::Left(value, fraction - 1);
    SetSQLDateTime(value);
  } else {
    throw fw::UnsupportedFormatException();
  }
}

std::string DateExtended::RFC2822() const {
  static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // DayOfWeek and Month count from 1, with Sunday as day 1, hence the subtraction; at() throws on
  // a value outside the tables. The day is not padded: "Mon, 6 May 2024 07:08:09 +0000".
  const std::string text = std::string(kDays.at(size_t(DayOfWeek() - 1))) + ", " + std::to_string(Day()) + " " +
                           kMonths.at(size_t(Month() - 1)) + " " + std::to_string(Year()) + " " + SQLTime();
  const std::optional<OffsetParts> offset = SplitOffset(GMTOffset());
  if (!offset) return text;
  return text + " " + (offset->negative ? "-" : "+") + Digits(offset->hours, 2) + Digits(offset->minutes, 2);
}

std::string DateExtended::SQLTime() const {
  return Digits(Hour(), 2) + ":" + Digits(Minute(), 2) + ":" + Digits(Second(), 2);
}

void DateExtended::SetSQLTime(std::string_view text) {
  const std::vector<std::string> pieces = fw::Split(text, ":");
  const auto piece = [&](size_t index) {
    if (index >= pieces.size()) {
      throw fw::OutOfBoundsException("Index " + std::to_string(index) + " is out of bounds.");
    }
    return Number(pieces[index]);
  };
  SetHour(piece(0));
  SetMinute(piece(1));
  SetSecond(piece(2));
}

// Only the epoch is shifted; GMTOffset is not consulted here.
double DateExtended::UnixEpoch() const { return TotalSeconds() - kSecondsFrom1904To1970; }

void DateExtended::SetUnixEpoch(double seconds) {
  SetTotalSeconds(seconds + kSecondsFrom1904To1970);
}

std::string DateExtended::YMD() const {
  return Digits(Year(), 4) + Digits(Month(), 2) + Digits(Day(), 2);
}

void DateExtended::SetYMD(std::string_view text) {
  SetYear(Number(fw::Mid(text, 1, 4)));
  SetMonth(Number(fw::Mid(text, 5, 2)));
  SetDay(Number(fw::Mid(text, 7, 2)));
}

std::string DateExtended::YMDHMS() const {
  return YMD() + Digits(Hour(), 2) + Digits(Minute(), 2) + Digits(Second(), 2);
}

void DateExtended::SetYMDHMS(std::string_view text) {
  // SetYMD reads just the first eight characters, so the whole text can be passed on.
  SetYMD(text);
  SetHour(Number(fw::Mid(text, 9, 2)));
  SetMinute(Number(fw::Mid(text, 11, 2)));
  SetSecond(Number(fw::Mid(text, 13, 2)));
}

std::string DateExtended::Chop(std::string_view text, int64_t count) {
  const int64_t length = fw::Len(text);
  if (count <= 0) return std::string(text);
  // Keeps the length given to Left above zero.
  if (count >= length) return {};
  return fw::Left(text, length - count);
}

} // namespace NativeSubclass
