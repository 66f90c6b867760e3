/*
 * Passes calendar questions and date arithmetic on to a native calendar, one message per call.
 * Dates, components, locales and zones go in as their native ids, and object answers come back as
 * borrowed wrappers. Nothing is cached on this side: a changed first weekday, locale or time zone
 * lives in the native object and affects the calculations that follow.
 */
#include "foundation/NSCalendar.h"

#include "foundation/NSDate.h"
#include "foundation/NSDateComponents.h"
#include "foundation/NSLocale.h"
#include "foundation/NSTimeZone.h"

namespace Cocoa {

// The native initialiser answers nil for an identifier it does not know, which leaves a wrapper
// without an object rather than raising.
NSCalendar::NSCalendar(std::string_view identifier)
    : NSObject(Cocoa::Send<id>(Allocate("NSCalendar"), "initWithCalendarIdentifier:", identifier), true) {}

Class NSCalendar::ClassRef() { return CachedClass<"NSCalendar">(); }

fw::Ref<NSCalendar> NSCalendar::CurrentCalendar() {
  return WrapBorrowed<NSCalendar>(Cocoa::Send<id>(ClassRef(), "currentCalendar"));
}
// Unlike CurrentCalendar, the object returned here follows later changes to the user's settings.
fw::Ref<NSCalendar> NSCalendar::AutoupdatingCurrentCalendar() {
  return WrapBorrowed<NSCalendar>(Cocoa::Send<id>(ClassRef(), "autoupdatingCurrentCalendar"));
}

fw::Ref<NSDateComponents> NSCalendar::Components(uint32_t units, const fw::Ref<NSDate>& date) const {
  // `units` is a bit mask, so several units can be asked for in one call.
  return WrapBorrowed<NSDateComponents>(Send<id>("components:fromDate:", units, IdOf(date)));
}

fw::Ref<NSDateComponents> NSCalendar::Components(uint32_t units, const fw::Ref<NSDate>& from,
                                                 const fw::Ref<NSDate>& to) const {
  // The difference is spread over the requested units, largest first. From 1 January to 3 March of
  // a common year, months and days give 2 and 2, while days alone give 61.
  return WrapBorrowed<NSDateComponents>(
      Send<id>("components:fromDate:toDate:options:", units, IdOf(from), IdOf(to), uint32_t(0)));
}

fw::Ref<NSDate> NSCalendar::DateByAddingComponents(const fw::Ref<NSDateComponents>& components,
                                                   const fw::Ref<NSDate>& date, uint32_t options) const {
  // With no options, a day the target month lacks is pulled back to its last one: 31 January plus
  // one month gives the end of February.
  return WrapBorrowed<NSDate>(
      Send<id>("dateByAddingComponents:toDate:options:", IdOf(components), IdOf(date), options));
}

fw::Ref<NSDate> NSCalendar::DateFromComponents(const fw::Ref<NSDateComponents>& components) const {
  return WrapBorrowed<NSDate>(Send<id>("dateFromComponents:", IdOf(components)));
}

NSRange NSCalendar::MaximumRangeOfUnit(uint32_t unit) const { return Send<NSRange>("maximumRangeOfUnit:", unit); }
// GNUstep spells the selector with a lower-case "of".
NSRange NSCalendar::MinimumRangeOfUnit(uint32_t unit) const {
  if (RespondsToSelector("minimumRangeOfUnit:")) return Send<NSRange>("minimumRangeOfUnit:", unit);
  // This send is conditional too, so a calendar with neither spelling is not sent a selector it
  // lacks.
  return SendIfResponds<NSRange>("minimumRangeofUnit:", unit);
}

uint32_t NSCalendar::OrdinalityOfUnit(uint32_t smaller, uint32_t larger, const fw::Ref<NSDate>& date) const {
  // Counts from 1, so the day within the month is 15 on the 15th. The 64-bit answer is narrowed,
  // which turns the native not-found marker into 0xFFFFFFFF.
  return uint32_t(Send<uint64_t>("ordinalityOfUnit:inUnit:forDate:", smaller, larger, IdOf(date)));
}

NSRange NSCalendar::RangeOfUnit(uint32_t smaller, uint32_t larger, const fw::Ref<NSDate>& date) const {
  // Depends on the date, unlike the maximum and minimum ranges: days within a month give location
  // 1 and length 28 for February of a common year.
  return Send<NSRange>("rangeOfUnit:inUnit:forDate:", smaller, larger, IdOf(date));
}

uint32_t NSCalendar::FirstWeekday() const { return uint32_t(Send<uint64_t>("firstWeekday")); }
void NSCalendar::SetFirstWeekday(uint32_t weekday) { Send<void>("setFirstWeekday:", weekday); }
std::string NSCalendar::Identifier() const { return Send<std::string>("calendarIdentifier"); }
fw::Ref<NSLocale> NSCalendar::Locale() const { return WrapBorrowed<NSLocale>(Send<id>("locale")); }
void NSCalendar::SetLocale(const fw::Ref<NSLocale>& locale) { Send<void>("setLocale:", IdOf(locale)); }
uint32_t NSCalendar::MinimumDaysInFirstWeek() const { return uint32_t(Send<uint64_t>("minimumDaysInFirstWeek")); }
void NSCalendar::SetMinimumDaysInFirstWeek(uint32_t days) { Send<void>("setMinimumDaysInFirstWeek:", days); }
fw::Ref<NSTimeZone> NSCalendar::TimeZone() const { return WrapBorrowed<NSTimeZone>(Send<id>("timeZone")); }
void NSCalendar::SetTimeZone(const fw::Ref<NSTimeZone>& zone) { Send<void>("setTimeZone:", IdOf(zone)); }

} // namespace Cocoa
