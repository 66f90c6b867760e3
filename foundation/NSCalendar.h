#pragma once
// Cocoa::NSCalendar: a native calendar; splitting dates into components,
// building and offsetting dates, unit ranges and ordinality, and the
// calendar's identifier, locale, time zone and week rules.
//
// Units and options are masks of the native flags, given as 32 bits and
// sent widened with zeros; 32-bit results are the native answers' low bits.
#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/NSObject.h"
#include "bridge/Structures.h"

namespace Cocoa {

class NSDate;
class NSDateComponents;
class NSLocale;
class NSTimeZone;

class NSCalendar : public NSObject {
public:
  using NSObject::NSObject;
  // The calendar of that identifier (alloc + init), owned; no object when
  // the identifier is unknown.
  explicit NSCalendar(std::string_view identifier);

  static Class ClassRef();
  static fw::Ref<NSCalendar> CurrentCalendar();
  static fw::Ref<NSCalendar> AutoupdatingCurrentCalendar();

  // Absent wrapper arguments are sent as nil; nil answers give Nil.
  // Overloads: a subclass overriding one adds `using NSCalendar::Components;` to keep the others.
  virtual fw::Ref<NSDateComponents> Components(uint32_t units, const fw::Ref<NSDate>& date) const;
  // The difference between two dates, with the options 0.
  virtual fw::Ref<NSDateComponents> Components(uint32_t units, const fw::Ref<NSDate>& from,
                                               const fw::Ref<NSDate>& to) const;
  virtual fw::Ref<NSDate> DateByAddingComponents(const fw::Ref<NSDateComponents>& components,
                                                 const fw::Ref<NSDate>& date, uint32_t options) const;
  virtual fw::Ref<NSDate> DateFromComponents(const fw::Ref<NSDateComponents>& components) const;
  virtual NSRange MaximumRangeOfUnit(uint32_t unit) const;
  // A zero range where the running system lacks the method.
  virtual NSRange MinimumRangeOfUnit(uint32_t unit) const;
  virtual uint32_t OrdinalityOfUnit(uint32_t smaller, uint32_t larger, const fw::Ref<NSDate>& date) const;
  virtual NSRange RangeOfUnit(uint32_t smaller, uint32_t larger, const fw::Ref<NSDate>& date) const;

  uint32_t FirstWeekday() const;
  void SetFirstWeekday(uint32_t weekday);
  std::string Identifier() const;
  fw::Ref<NSLocale> Locale() const;
  void SetLocale(const fw::Ref<NSLocale>& locale);
  uint32_t MinimumDaysInFirstWeek() const;
  void SetMinimumDaysInFirstWeek(uint32_t days);
  fw::Ref<NSTimeZone> TimeZone() const;
  void SetTimeZone(const fw::Ref<NSTimeZone>& zone);
};

} // namespace Cocoa
