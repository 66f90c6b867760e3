/*
 * Drives a native date formatter by turning C++ calls into Objective-C messages. The settings live
 * in the native object and the wrapper adds no fields, so a getter asks again on each call and a
 * setter shapes later conversions. Instance methods use the inherited Send on the wrapped object,
 * while static ones send to the class object from ClassRef. Object answers come back through
 * WrapBorrowed. The symbol lists share two helpers, with a macro supplying their selectors.
 */
#include "foundation/NSDateFormatter.h"

#include "bridge/VersionGates.h"
#include "foundation/NSArray.h"
#include "foundation/NSCalendar.h"
#include "foundation/NSDate.h"
#include "foundation/NSLocale.h"
#include "foundation/NSTimeZone.h"

namespace Cocoa {

// What Initialize returns is wrapped, not the allocation itself, because a native init may answer
// with a different object. The true flag marks the reference as owned.
NSDateFormatter::NSDateFormatter() : NSObject(Initialize(Allocate("NSDateFormatter")), true) {}

// Uses the free function Cocoa::Send with an explicit receiver; the member Send works on the
// wrapped object, which is not set until the base constructor has run.
NSDateFormatter::NSDateFormatter(std::string_view format, bool allowNaturalLanguage)
    : NSObject(Cocoa::Send<id>(Allocate("NSDateFormatter"), "initWithDateFormat:allowNaturalLanguage:", format,
                               allowNaturalLanguage),
               true) {}

Class NSDateFormatter::ClassRef() { return CachedClass<"NSDateFormatter">(); }

std::string NSDateFormatter::LocalizedString(const fw::Ref<NSDate>& date, NSDateFormatterStyle dateStyle,
                                             NSDateFormatterStyle timeStyle) {
  // The gate must come before the send, because older systems lack this class method and would not
  // recognise the selector. An empty result can therefore mean an old system.
  if (!Carbon::IsSnowLeopard()) return {};
  return Cocoa::Send<std::string>(ClassRef(), "localizedStringFromDate:dateStyle:timeStyle:", IdOf(date), dateStyle,
                                  timeStyle);
}

std::string NSDateFormatter::LocalizedDateFormat(std::string_view templateText, const fw::Ref<NSLocale>& locale) {
  // The cast fixes the width of the options argument: a plain 0 would be deduced as int, while the
  // native parameter is a word-sized unsigned integer.
  return Cocoa::Send<std::string>(ClassRef(), "dateFormatFromTemplate:options:locale:", templateText, uint64_t(0),
                                  IdOf(locale));
}

std::string NSDateFormatter::DateFormat() const { return Send<std::string>("dateFormat"); }
void NSDateFormatter::SetDateFormat(std::string_view format) { Send<void>("setDateFormat:", format); }

fw::Ref<NSDate> NSDateFormatter::DateValue(std::string_view text) const {
  return WrapBorrowed<NSDate>(Send<id>("dateFromString:", text));
}

std::string NSDateFormatter::StringValue(const fw::Ref<NSDate>& date) const {
  // Returns before date->Id() is reached, since that call needs a wrapper to work on.
  // LocalizedString differs: it passes an absent date on as nil.
  if (!IsValid(date)) return {};
  return Send<std::string>("stringFromDate:", date->Id());
}

bool NSDateFormatter::AllowsNaturalLanguage() const { return Send<bool>("allowsNaturalLanguage"); }
std::string NSDateFormatter::AMSymbol() const { return Send<std::string>("AMSymbol"); }
void NSDateFormatter::SetAMSymbol(std::string_view symbol) { Send<void>("setAMSymbol:", symbol); }
fw::Ref<NSCalendar> NSDateFormatter::Calendar() const { return WrapBorrowed<NSCalendar>(Send<id>("calendar")); }
void NSDateFormatter::SetCalendar(const fw::Ref<NSCalendar>& calendar) { Send<void>("setCalendar:", IdOf(calendar)); }
// The answer is read straight into the enum, whose int64_t base matches the native integer. No
// range check is made, so an unlisted native value would arrive as an enum value without a name.
NSDateFormatter::NSDateFormatterStyle NSDateFormatter::DateStyle() const {
  return Send<NSDateFormatterStyle>("dateStyle");
}
void NSDateFormatter::SetDateStyle(NSDateFormatterStyle style) { Send<void>("setDateStyle:", style); }
fw::Ref<NSDate> NSDateFormatter::DefaultDate() const { return WrapBorrowed<NSDate>(Send<id>("defaultDate")); }
void NSDateFormatter::SetDefaultDate(const fw::Ref<NSDate>& date) { Send<void>("setDefaultDate:", IdOf(date)); }

// Asks the class object, so this setting is shared by the whole process; FormatterBehavior asks
// one formatter instead.
NSDateFormatter::NSDateFormatterBehavior NSDateFormatter::DefaultFormatterBehavior() {
  return Cocoa::Send<NSDateFormatterBehavior>(ClassRef(), "defaultFormatterBehavior");
}
void NSDateFormatter::SetDefaultFormatterBehavior(NSDateFormatterBehavior behavior) {
  Cocoa::Send<void>(ClassRef(), "setDefaultFormatterBehavior:", behavior);
}

bool NSDateFormatter::DoesRelativeDateFormatting() const { return Send<bool>("doesRelativeDateFormatting"); }
void NSDateFormatter::SetDoesRelativeDateFormatting(bool relative) {
  if (Carbon::IsSnowLeopard()) Send<void>("setDoesRelativeDateFormatting:", relative);
}

NSDateFormatter::NSDateFormatterBehavior NSDateFormatter::FormatterBehavior() const {
  return Send<NSDateFormatterBehavior>("formatterBehavior");
}
void NSDateFormatter::SetFormatterBehavior(NSDateFormatterBehavior behavior) {
  Send<void>("setFormatterBehavior:", behavior);
}
fw::Ref<NSDate> NSDateFormatter::GregorianStartDate() const {
  return WrapBorrowed<NSDate>(Send<id>("gregorianStartDate"));
}
void NSDateFormatter::SetGregorianStartDate(const fw::Ref<NSDate>& date) {
  Send<void>("setGregorianStartDate:", IdOf(date));
}
// The native getter has an "is" prefix, unlike its neighbours, so its selector does not follow
// from the setter's name.
bool NSDateFormatter::Lenient() const { return Send<bool>("isLenient"); }
void NSDateFormatter::SetLenient(bool lenient) { Send<void>("setLenient:", lenient); }
fw::Ref<NSLocale> NSDateFormatter::Locale() const { return WrapBorrowed<NSLocale>(Send<id>("locale")); }
void NSDateFormatter::SetLocale(const fw::Ref<NSLocale>& locale) { Send<void>("setLocale:", IdOf(locale)); }
std::string NSDateFormatter::PMSymbol() const { return Send<std::string>("PMSymbol"); }
void NSDateFormatter::SetPMSymbol(std::string_view symbol) { Send<void>("setPMSymbol:", symbol); }
NSDateFormatter::NSDateFormatterStyle NSDateFormatter::TimeStyle() const {
  return Send<NSDateFormatterStyle>("timeStyle");
}
void NSDateFormatter::SetTimeStyle(NSDateFormatterStyle style) { Send<void>("setTimeStyle:", style); }
fw::Ref<NSTimeZone> NSDateFormatter::TimeZone() const { return WrapBorrowed<NSTimeZone>(Send<id>("timeZone")); }
void NSDateFormatter::SetTimeZone(const fw::Ref<NSTimeZone>& zone) { Send<void>("setTimeZone:", IdOf(zone)); }
fw::Ref<NSDate> NSDateFormatter::TwoDigitStartDate() const {
  return WrapBorrowed<NSDate>(Send<id>("twoDigitStartDate"));
}
void NSDateFormatter::SetTwoDigitStartDate(const fw::Ref<NSDate>& date) {
  Send<void>("setTwoDigitStartDate:", IdOf(date));
}

fw::Ref<NSArray> NSDateFormatter::Symbols(const char* getter) const { return WrapBorrowed<NSArray>(Send<id>(getter)); }
// The selector is plain text that the compiler cannot check. A setter's must end in a colon, which
// is part of its name and stands for the one argument sent here.
void NSDateFormatter::SetSymbols(const char* setter, const fw::Ref<NSArray>& symbols) {
  Send<void>(setter, IdOf(symbols));
}

// Expands to one getter and one setter. MonthSymbols, for example, gives MonthSymbols() calling
// Symbols("monthSymbols") and SetMonthSymbols(symbols) calling SetSymbols("setMonthSymbols:",
// symbols). Both selectors are written out because the preprocessor cannot turn the capital M into
// a small one.
#define LOREWRIGHT_SYMBOL_LIST(Name, getter, setter)                                                 \
  fw::Ref<NSArray> NSDateFormatter::Name() const { return Symbols(getter); }                          \
  void NSDateFormatter::Set##Name(const fw::Ref<NSArray>& symbols) { SetSymbols(setter, symbols); }

// The macro only defines members, so a new list takes one line here and two declarations in the
// header.
LOREWRIGHT_SYMBOL_LIST(EraSymbols, "eraSymbols", "setEraSymbols:")
LOREWRIGHT_SYMBOL_LIST(LongEraSymbols, "longEraSymbols", "setLongEraSymbols:")
LOREWRIGHT_SYMBOL_LIST(MonthSymbols, "monthSymbols", "setMonthSymbols:")
LOREWRIGHT_SYMBOL_LIST(QuarterSymbols, "quarterSymbols", "setQuarterSymbols:")
LOREWRIGHT_SYMBOL_LIST(ShortMonthSymbols, "shortMonthSymbols", "setShortMonthSymbols:")
LOREWRIGHT_SYMBOL_LIST(ShortQuarterSymbols, "shortQuarterSymbols", "setShortQuarterSymbols:")
LOREWRIGHT_SYMBOL_LIST(ShortStandaloneMonthSymbols, "shortStandaloneMonthSymbols", "setShortStandaloneMonthSymbols:")
LOREWRIGHT_SYMBOL_LIST(ShortStandaloneQuarterSymbols, "shortStandaloneQuarterSymbols",
                       "setShortStandaloneQuarterSymbols:")
LOREWRIGHT_SYMBOL_LIST(ShortStandaloneWeekdaySymbols, "shortStandaloneWeekdaySymbols",
                       "setShortStandaloneWeekdaySymbols:")
LOREWRIGHT_SYMBOL_LIST(ShortWeekdaySymbols, "shortWeekdaySymbols", "setShortWeekdaySymbols:")
LOREWRIGHT_SYMBOL_LIST(StandaloneMonthSymbols, "standaloneMonthSymbols", "setStandaloneMonthSymbols:")
LOREWRIGHT_SYMBOL_LIST(StandaloneQuarterSymbols, "standaloneQuarterSymbols", "setStandaloneQuarterSymbols:")
LOREWRIGHT_SYMBOL_LIST(StandaloneWeekdaySymbols, "standaloneWeekdaySymbols", "setStandaloneWeekdaySymbols:")
LOREWRIGHT_SYMBOL_LIST(VeryShortMonthSymbols, "veryShortMonthSymbols", "setVeryShortMonthSymbols:")
LOREWRIGHT_SYMBOL_LIST(VeryShortStandaloneMonthSymbols, "veryShortStandaloneMonthSymbols",
                       "setVeryShortStandaloneMonthSymbols:")
LOREWRIGHT_SYMBOL_LIST(VeryShortStandaloneWeekdaySymbols, "veryShortStandaloneWeekdaySymbols",
                       "setVeryShortStandaloneWeekdaySymbols:")
LOREWRIGHT_SYMBOL_LIST(VeryShortWeekdaySymbols, "veryShortWeekdaySymbols", "setVeryShortWeekdaySymbols:")
LOREWRIGHT_SYMBOL_LIST(WeekdaySymbols, "weekdaySymbols", "setWeekdaySymbols:")

#undef LOREWRIGHT_SYMBOL_LIST

} // namespace Cocoa
