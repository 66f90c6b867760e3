#pragma once
// The framework's calendar date: a moment and the offset from GMT (in hours,
// fractional for zones such as +5:30) at which its fields are read.
// TotalSeconds counts from 1904-01-01 00:00:00 in the date's own offset, so
// dates before 1904 have negative totals. Field setters normalise: month 13
// is January of the next year, day 0 the last day of the previous month.
#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace fw {

class Date {
public:
  // Now, in the local zone (TZ).
  Date();
  // The fields in the local zone's offset at that moment.
  Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  Date(int year, int month, int day, int hour, int minute, int second, double gmtOffset);
  // A moment given as seconds since 1970-01-01 00:00:00 GMT, in the local
  // zone's offset at that moment.
  static Date FromUnixTime(double seconds);
  virtual ~Date() = default;
  Date(const Date&) = default;
  Date& operator=(const Date&) = default;

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  void SetYear(int year);
  void SetMonth(int month);
  void SetDay(int day);
  void SetHour(int hour);
  void SetMinute(int minute);
  void SetSecond(int second);

  // 1 = Sunday … 7 = Saturday.
  int DayOfWeek() const;
  // 1 = January 1st.
  int DayOfYear() const;

  double GMTOffset() const { return mGMTOffset; }
  // Keeps the moment: the fields move to the new offset. To or from an
  // offset that is no finite number the fields stay as they are.
  void SetGMTOffset(double hours);

  double TotalSeconds() const { return mTotalSeconds; }
  void SetTotalSeconds(double seconds) { mTotalSeconds = seconds; }

  // "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS". The setters keep the other
  // fields (SQLDate keeps the time of day) and raise
  // UnsupportedFormatException for a text of another shape.
  std::string SQLDate() const;
  void SetSQLDate(std::string_view text);
  std::string SQLDateTime() const;
  void SetSQLDateTime(std::string_view text);

  // Compare moments, whatever their offsets.
  bool operator==(const Date& other) const;
  std::partial_ordering operator<=>(const Date& other) const;

private:
  struct Fields {
    int64_t year, month, day, hour, minute, second;
  };
  Fields Split() const;
  void Assign(const Fields& fields);
  // Sets one field and normalises the rest (month 13 is January of next year).
  void SetField(int64_t Fields::*field, int value);
  double Moment() const;

  double mTotalSeconds = 0;
  double mGMTOffset = 0;
};

// Where Date() reads the current moment, as seconds since 1970-01-01
// 00:00:00 GMT; replaceable so tests can fix the time. Installs a source (an
// empty one restores the system clock); returns the previous one.
using ClockSource = std::function<double()>;
ClockSource SetClockSource(ClockSource source);

// 1/60 s since an arbitrary fixed moment (steady clock).
int64_t Ticks();
// Where Ticks reads its count, replaceable so tests can control elapsed time.
// Installs a source (an empty one restores the steady clock); returns the
// previous one.
using TickSource = std::function<int64_t()>;
TickSource SetTickSource(TickSource source);
// Microseconds since the same kind of moment (steady clock).
double Microseconds();

} // namespace fw
