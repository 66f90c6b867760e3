#pragma once
// Cocoa::NSDateComponents: a native bag of calendar fields, with the
// calendar and time zone they are meant in and the date they denote.
//
// Some fields exist only from a system version on; below it a getter
// answers 0 or Nil and a setter sends nothing. Fields without a gate are
// read and written on every system.
#include <cstdint>

#include "bridge/NSObject.h"

namespace Cocoa {

class NSCalendar;
class NSDate;
class NSTimeZone;

class NSDateComponents : public NSObject {
public:
  using NSObject::NSObject;

  fw::Ref<NSCalendar> Calendar() const;           // read from 10.7
  void SetCalendar(const fw::Ref<NSCalendar>& calendar);
  fw::Ref<NSDate> DateComponent() const;          // from 10.7
  int64_t Day() const;
  void SetDay(int64_t day);
  int64_t Era() const;
  void SetEra(int64_t era);
  int64_t Hour() const;
  void SetHour(int64_t hour);
  // Whether the month is a leap month of the calendar.
  bool isLeapMonth() const;
  void SetLeapMonth(bool leapMonth);
  int64_t Minute() const;
  void SetMinute(int64_t minute);
  int64_t Month() const;
  void SetMonth(int64_t month);
  int64_t Quarter() const;                        // read from 10.6
  void SetQuarter(int64_t quarter);               // written from 10.7
  int64_t Second() const;
  void SetSecond(int64_t second);
  fw::Ref<NSTimeZone> TimeZone() const;           // from 10.7
  void SetTimeZone(const fw::Ref<NSTimeZone>& zone);  // from 10.7
  int64_t Week() const;
  void SetWeek(int64_t week);
  int64_t Weekday() const;
  void SetWeekday(int64_t weekday);
  int64_t WeekdayOrdinal() const;
  void SetWeekdayOrdinal(int64_t ordinal);
  int64_t WeekOfMonth() const;                    // from 10.7
  void SetWeekOfMonth(int64_t week);              // from 10.7
  int64_t WeekOfYear() const;                     // read from 10.7
  void SetWeekOfYear(int64_t week);
  int64_t Year() const;
  void SetYear(int64_t year);
  int64_t YearForWeekOfYear() const;              // from 10.7
  void SetYearForWeekOfYear(int64_t year);        // from 10.7
};

} // namespace Cocoa
