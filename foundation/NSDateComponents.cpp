/*
 * Forwards date fields to and from a native components object; the wrapper adds no state of its
 * own and passes numbers on without range checks. Some methods are gated on the system version:
 * where the gate is closed, getters answer Nil or 0 and setters do nothing, with nothing sent. The
 * fields take effect when a calendar reads them, to build a date or as amounts to add to one.
 */
#include "foundation/NSDateComponents.h"

#include "bridge/VersionGates.h"
#include "foundation/NSCalendar.h"
#include "foundation/NSDate.h"
#include "foundation/NSTimeZone.h"

namespace Cocoa {

fw::Ref<NSCalendar> NSDateComponents::Calendar() const {
  return Carbon::IsLion() ? WrapBorrowed<NSCalendar>(Send<id>("calendar")) : nullptr;
}
void NSDateComponents::SetCalendar(const fw::Ref<NSCalendar>& calendar) { Send<void>("setCalendar:", IdOf(calendar)); }

// The native side computes this from the fields with the calendar stored in the components, so
// SetCalendar has to come first; without a calendar the answer is Nil.
fw::Ref<NSDate> NSDateComponents::DateComponent() const {
  return Carbon::IsLion() ? WrapBorrowed<NSDate>(Send<id>("date")) : nullptr;
}

int64_t NSDateComponents::Day() const { return Send<int64_t>("day"); }
// Negative values are meaningful when the components are an offset: -1 passed to NSCalendar's
// DateByAddingComponents goes back one day.
void NSDateComponents::SetDay(int64_t day) { Send<void>("setDay:", day); }
int64_t NSDateComponents::Era() const { return Send<int64_t>("era"); }
void NSDateComponents::SetEra(int64_t era) { Send<void>("setEra:", era); }
int64_t NSDateComponents::Hour() const { return Send<int64_t>("hour"); }
void NSDateComponents::SetHour(int64_t hour) { Send<void>("setHour:", hour); }
// GNUstep's getter is leapMonth.
bool NSDateComponents::isLeapMonth() const {
  // Tested before sending, as an object without this selector would raise. Where both names exist,
  // isLeapMonth wins.
  if (RespondsToSelector("isLeapMonth")) return Send<bool>("isLeapMonth");
  return SendIfResponds<bool>("leapMonth");
}
void NSDateComponents::SetLeapMonth(bool leapMonth) { Send<void>("setLeapMonth:", leapMonth); }
int64_t NSDateComponents::Minute() const { return Send<int64_t>("minute"); }
void NSDateComponents::SetMinute(int64_t minute) { Send<void>("setMinute:", minute); }
int64_t NSDateComponents::Month() const { return Send<int64_t>("month"); }
void NSDateComponents::SetMonth(int64_t month) { Send<void>("setMonth:", month); }

// Getter and setter have different gates: where only the Snow Leopard one is open, SetQuarter
// sends nothing while this still reads the native value.
int64_t NSDateComponents::Quarter() const { return Carbon::IsSnowLeopard() ? Send<int64_t>("quarter") : 0; }
void NSDateComponents::SetQuarter(int64_t quarter) {
  if (Carbon::IsLion()) Send<void>("setQuarter:", quarter);
}

int64_t NSDateComponents::Second() const { return Send<int64_t>("second"); }
void NSDateComponents::SetSecond(int64_t second) { Send<void>("setSecond:", second); }

fw::Ref<NSTimeZone> NSDateComponents::TimeZone() const {
  return Carbon::IsLion() ? WrapBorrowed<NSTimeZone>(Send<id>("timeZone")) : nullptr;
}
// An absent zone is sent as nil, which clears the stored one.
void NSDateComponents::SetTimeZone(const fw::Ref<NSTimeZone>& zone) {
  if (Carbon::IsLion()) Send<void>("setTimeZone:", IdOf(zone));
}

int64_t NSDateComponents::Week() const { return Send<int64_t>("week"); }
void NSDateComponents::SetWeek(int64_t week) { Send<void>("setWeek:", week); }
// In the Gregorian calendar 1 is Sunday and 7 Saturday, whatever the calendar's first weekday.
int64_t NSDateComponents::Weekday() const { return Send<int64_t>("weekday"); }
void NSDateComponents::SetWeekday(int64_t weekday) { Send<void>("setWeekday:", weekday); }
// Counts the weekday within the month: weekday 3 with ordinal 2 is the second Tuesday.
int64_t NSDateComponents::WeekdayOrdinal() const { return Send<int64_t>("weekdayOrdinal"); }
void NSDateComponents::SetWeekdayOrdinal(int64_t ordinal) { Send<void>("setWeekdayOrdinal:", ordinal); }

// A 0 from a closed gate looks the same as a stored 0.
int64_t NSDateComponents::WeekOfMonth() const { return Carbon::IsLion() ? Send<int64_t>("weekOfMonth") : 0; }
void NSDateComponents::SetWeekOfMonth(int64_t week) {
  if (Carbon::IsLion()) Send<void>("setWeekOfMonth:", week);
}
int64_t NSDateComponents::WeekOfYear() const { return Carbon::IsLion() ? Send<int64_t>("weekOfYear") : 0; }
void NSDateComponents::SetWeekOfYear(int64_t week) { Send<void>("setWeekOfYear:", week); }

int64_t NSDateComponents::Year() const { return Send<int64_t>("year"); }
void NSDateComponents::SetYear(int64_t year) { Send<void>("setYear:", year); }
// The year that WeekOfYear counts in, which can differ from Year near New Year: by ISO week rules
// 2021-01-01 lies in week 53 of 2020, so this gives 2020 and Year 2021.
int64_t NSDateComponents::YearForWeekOfYear() const {
  return Carbon::IsLion() ? Send<int64_t>("yearForWeekOfYear") : 0;
}
void NSDateComponents::SetYearForWeekOfYear(int64_t year) {
  if (Carbon::IsLion()) Send<void>("setYearForWeekOfYear:", year);
}

} // namespace Cocoa
