#pragma once
// Cocoa::NSDateFormatter: a native date formatter; dates to text and back by
// a pattern or by styles, every setting of the formatter, the eighteen
// symbol lists, and the localised texts and patterns of the class.
#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/NSObject.h"

namespace Cocoa {

class NSArray;
class NSCalendar;
class NSDate;
class NSLocale;
class NSTimeZone;

class NSDateFormatter : public NSObject {
public:
  // The native style and behaviour constants, passed through unchanged.
  enum class NSDateFormatterStyle : int64_t { None = 0, Short = 1, Medium = 2, Long = 3, Full = 4 };
  enum class NSDateFormatterBehavior : int64_t { Default = 0, Behavior10_0 = 1000, Behavior10_4 = 1040 };

  using NSObject::NSObject;
  // A new formatter (alloc + init), owned.
  NSDateFormatter();
  // A formatter with that pattern and natural-language flag, owned.
  NSDateFormatter(std::string_view format, bool allowNaturalLanguage);

  static Class ClassRef();
  // "" below 10.6, with nothing sent; a Nil date is sent as nil.
  static std::string LocalizedString(const fw::Ref<NSDate>& date, NSDateFormatterStyle dateStyle,
                                     NSDateFormatterStyle timeStyle);
  // The pattern for a template, with the options 0; a Nil locale is sent as nil.
  static std::string LocalizedDateFormat(std::string_view templateText, const fw::Ref<NSLocale>& locale);

  // The pattern: C++ has no properties, so this one pair is both the
  // virtual method pair and the property.
  virtual std::string DateFormat() const;
  virtual void SetDateFormat(std::string_view format);
  // Nil for text the formatter does not parse.
  virtual fw::Ref<NSDate> DateValue(std::string_view text) const;
  // "" for an absent date, with nothing sent.
  virtual std::string StringValue(const fw::Ref<NSDate>& date) const;

  // Object-valued settings: each read makes a new wrapper, Nil for a nil
  // answer; an absent argument is sent as nil.
  bool AllowsNaturalLanguage() const;
  std::string AMSymbol() const;
  void SetAMSymbol(std::string_view symbol);
  fw::Ref<NSCalendar> Calendar() const;
  void SetCalendar(const fw::Ref<NSCalendar>& calendar);
  NSDateFormatterStyle DateStyle() const;
  void SetDateStyle(NSDateFormatterStyle style);
  fw::Ref<NSDate> DefaultDate() const;
  void SetDefaultDate(const fw::Ref<NSDate>& date);
  // The class-wide default behaviour.
  static NSDateFormatterBehavior DefaultFormatterBehavior();
  static void SetDefaultFormatterBehavior(NSDateFormatterBehavior behavior);
  bool DoesRelativeDateFormatting() const;
  // Sends nothing below 10.6.
  void SetDoesRelativeDateFormatting(bool relative);
  NSDateFormatterBehavior FormatterBehavior() const;
  void SetFormatterBehavior(NSDateFormatterBehavior behavior);
  fw::Ref<NSDate> GregorianStartDate() const;
  void SetGregorianStartDate(const fw::Ref<NSDate>& date);
  bool Lenient() const;
  void SetLenient(bool lenient);
  fw::Ref<NSLocale> Locale() const;
  void SetLocale(const fw::Ref<NSLocale>& locale);
  std::string PMSymbol() const;
  void SetPMSymbol(std::string_view symbol);
  NSDateFormatterStyle TimeStyle() const;
  void SetTimeStyle(NSDateFormatterStyle style);
  fw::Ref<NSTimeZone> TimeZone() const;
  void SetTimeZone(const fw::Ref<NSTimeZone>& zone);
  fw::Ref<NSDate> TwoDigitStartDate() const;
  void SetTwoDigitStartDate(const fw::Ref<NSDate>& date);

  // The symbol lists, native arrays of strings.
  fw::Ref<NSArray> EraSymbols() const;
  void SetEraSymbols(const fw::Ref<NSArray>& symbols);
  fw::Ref<NSArray> LongEraSymbols() const;
  void SetLongEraSymbols(const fw::Ref<NSArray>& symbols);
  fw::Ref<NSArray> MonthSymbols() const;
  void SetMonthSymbols(const fw::Ref<NSArray>& symbols);
  fw::Ref<NSArray> QuarterSymbols() const;
  void SetQuarterSymbols(const fw::Ref<NSArray>& symbols);
  fw::Ref<NSArray> ShortMonthSymbols() const;
  void SetShortMonthSymbols(const fw::Ref<NSArray>& symbols);
  fw::Ref<NSArray> ShortQuarterSymbols() const;
  void SetShortQuarterSymbols(const fw::Ref<NSArray>& symbols);
  fw::Ref<NSArray> ShortStandaloneMonthSymbols() const;
  void SetShortStandaloneMonthSymbols(const fw::Ref<NSArray>& symbols);
  fw::Ref<NSArray> ShortStandaloneQuarterSymbols() const;
  void SetShortStandaloneQuarterSymbols(const fw::Ref<NSArray>& symbols);
  fw::Ref<NSArray> ShortStandaloneWeekdaySymbols() const;
  void SetShortStandaloneWeekdaySymbols(const fw::Ref<NSArray>& symbols);
  fw::Ref<NSArray> ShortWeekdaySymbols() const;
  void SetShortWeekdaySymbols(const fw::Ref<NSArray>& symbols);
  fw::Ref<NSArray> StandaloneMonthSymbols() const;
  void SetStandaloneMonthSymbols(const fw::Ref<NSArray>& symbols);
  fw::Ref<NSArray> StandaloneQuarterSymbols() const;
  void SetStandaloneQuarterSymbols(const fw::Ref<NSArray>& symbols);
  fw::Ref<NSArray> StandaloneWeekdaySymbols() const;
  void SetStandaloneWeekdaySymbols(const fw::Ref<NSArray>& symbols);
  fw::Ref<NSArray> VeryShortMonthSymbols() const;
  void SetVeryShortMonthSymbols(const fw::Ref<NSArray>& symbols);
  fw::Ref<NSArray> VeryShortStandaloneMonthSymbols() const;
  void SetVeryShortStandaloneMonthSymbols(const fw::Ref<NSArray>& symbols);
  fw::Ref<NSArray> VeryShortStandaloneWeekdaySymbols() const;
  void SetVeryShortStandaloneWeekdaySymbols(const fw::Ref<NSArray>& symbols);
  fw::Ref<NSArray> VeryShortWeekdaySymbols() const;
  void SetVeryShortWeekdaySymbols(const fw::Ref<NSArray>& symbols);
  fw::Ref<NSArray> WeekdaySymbols() const;
  void SetWeekdaySymbols(const fw::Ref<NSArray>& symbols);

private:
  fw::Ref<NSArray> Symbols(const char* getter) const;
  void SetSymbols(const char* setter, const fw::Ref<NSArray>& symbols);
};

} // namespace Cocoa
