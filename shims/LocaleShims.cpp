// Foundation's answers that depend on a locale or a calendar, on ICU where
// GNUstep's are missing or wrong: the standard (Finder-like) comparison of
// strings, which GNUstep lacks; a calendar's ordinality and range of a unit,
// which it answers with stubs; its dates of components, none past ICU's
// reach, where GNUstep cut the fields and answered another date; a calendar
// date's description, none for a time its calendar cannot name; the date
// formatter's weekday lists, whose setters shift the names by one and raise
// on a full list, and whose very short list reads the short one; its AM and
// PM symbols and its Gregorian start date, whose setters store nothing; and
// canonical locale identifiers, which it cannot make of hyphenated ones.
#include <unicode/ucal.h>
#include <unicode/ucol.h>
#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/Structures.h"
#include "framework/Text.h"
#include "native/corefoundation/CoreFoundation.h"
#include "shims/ShimObjects.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

constexpr uint64_t kNotFound = uint64_t(std::numeric_limits<int64_t>::max());

// Text as ICU takes it (UTF-16 in host order), and back.
std::u16string UTF16Of(const std::string& text) {
  const std::string units = fw::ConvertEncoding(text, fw::TextEncoding::UTF8, fw::TextEncoding::UTF16);
  return std::u16string(reinterpret_cast<const char16_t*>(units.data()), units.size() / 2);
}
std::string UTF8Of(const std::u16string& text) {
  return fw::ConvertEncoding({reinterpret_cast<const char*>(text.data()), text.size() * 2}, fw::TextEncoding::UTF16,
                             fw::TextEncoding::UTF8);
}

// What an ICU locale function writes, whole: a text that fills the buffer
// comes without its NUL, and one that does not fit is measured for a second
// try. Nothing when ICU fails.
template <class Write> std::optional<std::string> Written(Write write) {
  std::string text(ULOC_FULLNAME_CAPACITY, '\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = write(text.data(), int32_t(text.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    text.assign(size_t(length) + 1, '\0');
    status = U_ZERO_ERROR;
    length = write(text.data(), int32_t(text.size()), &status);
  }
  if (U_FAILURE(status)) return std::nullopt;
  text.resize(size_t(length));
  return text;
}

// --- Strings -----------------------------------------------------------

// ICU's collator of the user's locale, ignoring case, accents and width and
// comparing digits as numbers. The POSIX locale (a process started with
// LANG=C) names no language and orders capitals before all small letters,
// so it gives way to the root collation: the order is the same whatever the
// process's locale.
UCollator* StandardCollator() {
  thread_local std::string openedFor;
  thread_local std::unique_ptr<UCollator, decltype(&ucol_close)> collator{nullptr, &ucol_close};
  std::string locale = Send<std::string>(Send<id>(CachedClass<"NSLocale">(), "currentLocale"), "localeIdentifier");
  const std::optional<std::string> variant = Written([&](char* buffer, int32_t size, UErrorCode* status) {
    return uloc_getVariant(locale.c_str(), buffer, size, status);
  });
  if (variant == "POSIX") locale = "root";
  if (!collator || openedFor != locale) {
    UErrorCode status = U_ZERO_ERROR;
    collator.reset(ucol_open(locale.c_str(), &status));
    if (U_FAILURE(status)) collator.reset();
    if (!collator) return nullptr;
    ucol_setStrength(collator.get(), UCOL_PRIMARY);
    ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    openedFor = locale;
  }
  return collator.get();
}

// NSComparisonResult; nil orders first, as the wrappers' comparisons do.
int64_t StringLocalizedStandardCompare(id self, SEL, id other) {
  if (!other) return 1;
  const std::string mine = Send<std::string>(self, "description");
  const std::string theirs = Send<std::string>(other, "description");
  UCollator* collator = StandardCollator();
  if (!collator) return int64_t(mine > theirs) - int64_t(mine < theirs);
  UErrorCode status = U_ZERO_ERROR;
  return ucol_strcollUTF8(collator, mine.data(), int32_t(mine.size()), theirs.data(), int32_t(theirs.size()),
                          &status);
}

// --- Calendars ---------------------------------------------------------

// Native calendar units.
enum : uint64_t {
  kEra = 1 << 1, kYear = 1 << 2, kMonth = 1 << 3, kDay = 1 << 4, kHour = 1 << 5, kMinute = 1 << 6,
  kSecond = 1 << 7, kWeek = 1 << 8, kWeekday = 1 << 9, kWeekdayOrdinal = 1 << 10, kWeekOfMonth = 1 << 12,
  kWeekOfYear = 1 << 13, kYearForWeekOfYear = 1 << 14,
};

// A smaller unit counted inside a larger one by one of ICU's fields. The
// native value is the field's plus `valueOffset` (months count from 1, ICU's
// from 0); the ordinality counts from 1, the value plus `ordinalOffset`.
struct UnitInUnit {
  uint64_t smaller, larger;
  UCalendarDateFields field;
  int32_t valueOffset, ordinalOffset;
};

constexpr UnitInUnit kUnitsInUnits[] = {
    {kDay, kMonth, UCAL_DAY_OF_MONTH, 0, 0},
    {kDay, kYear, UCAL_DAY_OF_YEAR, 0, 0},
    {kWeekday, kWeek, UCAL_DOW_LOCAL, 0, 0},
    {kWeekday, kWeekOfMonth, UCAL_DOW_LOCAL, 0, 0},
    {kWeekday, kWeekOfYear, UCAL_DOW_LOCAL, 0, 0},
    {kWeekdayOrdinal, kMonth, UCAL_DAY_OF_WEEK_IN_MONTH, 0, 0},
    {kWeekOfMonth, kMonth, UCAL_WEEK_OF_MONTH, 0, 0},
    {kWeek, kMonth, UCAL_WEEK_OF_MONTH, 0, 0},
    {kWeekOfYear, kYearForWeekOfYear, UCAL_WEEK_OF_YEAR, 0, 0},
    {kMonth, kYear, UCAL_MONTH, 1, 1},
    {kYear, kEra, UCAL_YEAR, 0, 0},
    {kHour, kDay, UCAL_HOUR_OF_DAY, 0, 1},
    {kMinute, kHour, UCAL_MINUTE, 0, 1},
    {kSecond, kMinute, UCAL_SECOND, 0, 1},
};

const UnitInUnit* Counting(uint64_t smaller, uint64_t larger) {
  for (const UnitInUnit& pair : kUnitsInUnits)
    if (pair.smaller == smaller && pair.larger == larger) return &pair;
  return nullptr;
}

using Calendar = std::unique_ptr<UCalendar, decltype(&ucal_close)>;

// The calendar's locale with the calendar's kind as its ICU keyword. GNUstep's
// locale of a calendar names the kind already ("en_US@calendar=hebrew"), and
// a second "@calendar=" would make ICU fall back to the Gregorian one.
std::optional<std::string> CalendarLocale(id calendar) {
  std::string locale = Send<std::string>(Send<id>(calendar, "locale"), "localeIdentifier");
  const std::string kind = Send<std::string>(calendar, "calendarIdentifier");
  locale.resize(locale.size() + sizeof "@calendar=" + kind.size());  // room for the keyword ICU writes in place
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length =
      uloc_setKeywordValue("calendar", kind.c_str(), locale.data(), int32_t(locale.size()), &status);
  if (U_FAILURE(status)) return std::nullopt;
  locale.resize(size_t(length));
  return locale;
}

// ICU's calendar of the native one (kind, locale, time zone, week rules) at
// the date; none for a nil date or one of no moment (infinite), which ICU
// would take without a word and answer garbage for.
Calendar CalendarAt(id calendar, id date) {
  Calendar opened{nullptr, &ucal_close};
  const double seconds = date ? Send<double>(date, "timeIntervalSince1970") : 0.0;
  if (!date || !std::isfinite(seconds)) return opened;
  const std::optional<std::string> locale = CalendarLocale(calendar);
  if (!locale) return opened;
  const std::u16string zone = UTF16Of(Send<std::string>(Send<id>(calendar, "timeZone"), "name"));
  UErrorCode status = U_ZERO_ERROR;
  opened.reset(ucal_open(zone.data(), int32_t(zone.size()), locale->c_str(), UCAL_DEFAULT, &status));
  if (U_FAILURE(status)) {
    opened.reset();
    return opened;
  }
  ucal_setAttribute(opened.get(), UCAL_FIRST_DAY_OF_WEEK, int32_t(Send<uint64_t>(calendar, "firstWeekday")));
  ucal_setAttribute(opened.get(), UCAL_MINIMAL_DAYS_IN_FIRST_WEEK,
                    int32_t(Send<uint64_t>(calendar, "minimumDaysInFirstWeek")));
  ucal_setMillis(opened.get(), seconds * 1000.0, &status);
  if (U_FAILURE(status)) opened.reset();
  return opened;
}

// NSNotFound for a pair of units the calendar does not count so.
uint64_t CalendarOrdinality(id self, SEL, uint64_t smaller, uint64_t larger, id date) {
  const UnitInUnit* pair = Counting(smaller, larger);
  Calendar calendar = pair ? CalendarAt(self, date) : Calendar{nullptr, &ucal_close};
  if (!calendar) return kNotFound;
  UErrorCode status = U_ZERO_ERROR;
  const int32_t value = ucal_get(calendar.get(), pair->field, &status);
  return U_SUCCESS(status) ? uint64_t(value + pair->ordinalOffset) : kNotFound;
}

// {NSNotFound, NSNotFound} for a pair of units the calendar does not count so.
NSRange CalendarRange(id self, SEL, uint64_t smaller, uint64_t larger, id date) {
  const UnitInUnit* pair = Counting(smaller, larger);
  Calendar calendar = pair ? CalendarAt(self, date) : Calendar{nullptr, &ucal_close};
  if (!calendar) return {kNotFound, kNotFound};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t least = ucal_getLimit(calendar.get(), pair->field, UCAL_ACTUAL_MINIMUM, &status);
  const int32_t most = ucal_getLimit(calendar.get(), pair->field, UCAL_ACTUAL_MAXIMUM, &status);
  if (U_FAILURE(status)) return {kNotFound, kNotFound};
  return {int64_t(least) + pair->valueOffset, int64_t(most) - least + 1};
}

// GNUstep hands each field of date components to ICU as a 32-bit number,
// and ICU counts days in 32 bits, holding dates to about 5.8 million years
// either side of 1970: a field past 32 bits was cut, and a date beyond that
// wrapped round, some other date coming back. Components that may reach so
// far from their starting point make no date. The fields, and the most days
// one of each spans (an era: a 60-year cycle of the Chinese calendar).
constexpr struct {
  const char* getter;
  double days;
} kComponentSpans[] = {
    {"era", 60 * 366.0},  {"year", 366},       {"yearForWeekOfYear", 366}, {"quarter", 92},
    {"month", 31},        {"week", 7},         {"weekOfYear", 7},          {"weekOfMonth", 7},
    {"weekdayOrdinal", 7}, {"day", 1},         {"weekday", 1},             {"hour", 1 / 24.0},
    {"minute", 1 / 1440.0}, {"second", 1 / 86400.0},
};
constexpr double kFarthestDays = 2e9;              // short of ICU's ends, 2.13e9 days either side
constexpr int64_t kUndefinedComponent = INT64_MAX; // NSDateComponentUndefined: a field not given

// Whether ICU computes the date the components make from the day (days
// since 1970): never for a day of no moment.
bool WithinCalendarReach(id components, double day) {
  double reach = std::fabs(day);
  for (const auto& span : kComponentSpans) {
    const auto value = SendIfResponds<int64_t>(components, span.getter);
    if (value == kUndefinedComponent) continue;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return false;
    reach += std::fabs(double(value)) * span.days;
  }
  return reach <= kFarthestDays;
}

IMP gDateFromComponents = nullptr, gDateByAddingComponents = nullptr;

// The fields count from the start of the calendar's years.
id CalendarDateFromComponents(id self, SEL selector, id components) {
  if (!WithinCalendarReach(components, 0)) return nullptr;
  return AsFunction<id(id, SEL, id)>(gDateFromComponents)(self, selector, components);
}

id CalendarDateByAddingComponents(id self, SEL selector, id components, id date, uint64_t options) {
  const double day = date ? Send<double>(date, "timeIntervalSince1970") / 86400 : 0.0;
  if (!WithinCalendarReach(components, day)) return nullptr;
  return AsFunction<id(id, SEL, id, id, uint64_t)>(gDateByAddingComponents)(self, selector, components, date, options);
}

// --- Calendar dates ----------------------------------------------------

// Every description of a date GNUstep gives (a date's own, a collection's
// holding one, the property-list writers', the old-style formatter's) is
// its calendar date's, which breaks the time into fields: for a time its
// calendar cannot name it searched for the year for ever, or wrote another
// year. Such a date has no description.
IMP gCalendarDateDescription = nullptr;

id CalendarDateDescription(id self, SEL selector, id format, id locale) {
  const double local = Send<double>(self, "timeIntervalSinceReferenceDate") +
                       double(Send<int64_t>(Send<id>(self, "timeZone"), "secondsFromGMTForDate:", self));
  if (!LWCFCalendarNamesTime(local)) return nullptr;
  return AsFunction<id(id, SEL, id, id)>(gCalendarDateDescription)(self, selector, format, locale);
}

// --- Date formatters ---------------------------------------------------

// GNUstep's formatter keeps ICU's formatter in its private part.
const PrivateDetail kFormatter[] = {
    {PrivateDetail::Variable, "NSDateFormatter", "_internal", "@"},
    {PrivateDetail::Variable, "NSDateFormatterInternal", "_formatter", "^v"},
};

UDateFormat* FormatterOf(id formatter) {
  id* internal = InstanceVariable<id>(formatter, "_internal");
  auto** held = internal ? InstanceVariable<UDateFormat*>(*internal, "_formatter") : nullptr;
  return held ? *held : nullptr;
}

// A list of seven names, Sunday first, goes to ICU's weekdays 1 to 7; any
// other list is dropped, as GNUstep drops a list of months of the wrong length.
template <UDateFormatSymbolType kList> void FormatterSetWeekdays(id self, SEL, id names) {
  UDateFormat* formatter = FormatterOf(self);
  if (!formatter || !names || Send<uint64_t>(names, "count") != 7) return;
  for (uint64_t k = 0; k < 7; ++k) {
    std::u16string name = UTF16Of(Send<std::string>(Send<id>(names, "objectAtIndex:", k), "description"));
    UErrorCode status = U_ZERO_ERROR;
    udat_setSymbols(formatter, kList, int32_t(k + 1), name.data(), int32_t(name.size()), &status);
  }
}

// GNUstep answers the very short weekdays with the short ones.
id FormatterVeryShortWeekdays(id self, SEL) {
  UDateFormat* formatter = FormatterOf(self);
  if (!formatter) return nullptr;
  id names = Send<id>(CachedClass<"NSMutableArray">(), "array");
  for (int32_t k = 1; k <= 7; ++k) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = udat_getSymbols(formatter, UDAT_NARROW_WEEKDAYS, k, nullptr, 0, &status);
    std::u16string name(size_t(length), u'\0');
    status = U_ZERO_ERROR;
    udat_getSymbols(formatter, UDAT_NARROW_WEEKDAYS, k, name.data(), length, &status);
    Send<void>(names, "addObject:", AutoreleasedString(UTF8Of(name)));
  }
  return names;
}

// The AM (0) or PM (1) symbol goes to ICU's pair of them; nil keeps it.
template <int32_t kIndex> void FormatterSetDayPeriod(id self, SEL, id symbol) {
  UDateFormat* formatter = FormatterOf(self);
  if (!formatter || !symbol) return;
  std::u16string text = UTF16Of(Send<std::string>(symbol, "description"));
  UErrorCode status = U_ZERO_ERROR;
  udat_setSymbols(formatter, UDAT_AM_PMS, kIndex, text.data(), int32_t(text.size()), &status);
}

// ICU's own change from the Julian to the Gregorian calendar, in milliseconds
// since 1970 (15 October 1582).
UDate DefaultGregorianChange() {
  static const UDate change = [] {
    UErrorCode status = U_ZERO_ERROR;
    Calendar gregorian{ucal_open(u"UTC", -1, "@calendar=gregorian", UCAL_GREGORIAN, &status), &ucal_close};
    return U_SUCCESS(status) ? ucal_getGregorianChange(gregorian.get(), &status) : 0.0;
  }();
  return change;
}

constexpr double kDayMilliseconds = 86400000.0;

// ICU 72 takes the days since 1970 of a change date it is given for the
// change's Julian day number: given 1 January 2100 it counts every date after
// 3683 BC as Gregorian. Handed the date whose days since 1970 are the
// change's Julian day number instead, it changes calendars on the right day.
// How far that date lies from the change; 0 for an ICU that reads the change
// right (the day before its own change is then 4 October 1582, not the 14th).
UDate GregorianChangeShift() {
  static const UDate shift = [] {
    constexpr double kJulianDayOf1970 = 2440588;
    UErrorCode status = U_ZERO_ERROR;
    Calendar probe{ucal_open(u"UTC", -1, "@calendar=gregorian", UCAL_GREGORIAN, &status), &ucal_close};
    if (U_FAILURE(status)) return 0.0;
    ucal_setGregorianChange(probe.get(), DefaultGregorianChange(), &status);
    ucal_setMillis(probe.get(), DefaultGregorianChange() - kDayMilliseconds, &status);
    const bool readsJulianDay = ucal_get(probe.get(), UCAL_DATE, &status) == 14;
    return U_SUCCESS(status) && readsJulianDay ? kJulianDayOf1970 * kDayMilliseconds : 0.0;
  }();
  return shift;
}

// The formatter's Gregorian start date: nil while ICU's own one holds, as
// before a date is set; nil too for a calendar that has none.
id FormatterGregorianStartDate(id self, SEL) {
  UDateFormat* formatter = FormatterOf(self);
  const UCalendar* calendar = formatter ? udat_getCalendar(formatter) : nullptr;
  if (!calendar) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  const UDate change = ucal_getGregorianChange(calendar, &status);
  if (U_FAILURE(status) || change == DefaultGregorianChange()) return nullptr;
  return Send<id>(CachedClass<"NSDate">(), "dateWithTimeIntervalSince1970:",
                  (change - GregorianChangeShift()) / 1000.0);
}

// A Gregorian calendar as the formatter's (zone, locale, rules) with ICU's
// own change date. Only a calendar never given a change date holds it
// wholly: one given a date, even shifted as above, takes the years up to the
// shifted date's for Julian ones when it measures them, and would count the
// weeks at the end of 1700, 1800 and 1900 as in a leap year.
Calendar UnchangedGregorian(const UCalendar* current) {
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucal_getTimeZoneID(current, nullptr, 0, &status);
  std::u16string zone(size_t(length), u'\0');
  status = U_ZERO_ERROR;
  ucal_getTimeZoneID(current, zone.data(), length, &status);
  const char* locale = ucal_getLocaleByType(current, ULOC_VALID_LOCALE, &status);
  Calendar fresh{ucal_open(zone.data(), length, locale, UCAL_GREGORIAN, &status), &ucal_close};
  if (U_FAILURE(status)) fresh.reset();
  for (UCalendarAttribute rule : {UCAL_LENIENT, UCAL_FIRST_DAY_OF_WEEK, UCAL_MINIMAL_DAYS_IN_FIRST_WEEK,
                                  UCAL_REPEATED_WALL_TIME, UCAL_SKIPPED_WALL_TIME})
    if (fresh) ucal_setAttribute(fresh.get(), rule, ucal_getAttribute(current, rule));
  return fresh;
}

// Nil sets ICU's own date back; a date of no moment or beyond ICU's calendar
// (whose day count ICU would cut to 32 bits), or a calendar that has no
// change date, changes nothing.
void FormatterSetGregorianStartDate(id self, SEL, id date) {
  constexpr double kEarliest = -184303902528000000.0, kLatest = 183882168921600000.0; // ICU's range
  UDateFormat* formatter = FormatterOf(self);
  const UCalendar* current = formatter ? udat_getCalendar(formatter) : nullptr;
  const UDate change = date ? Send<double>(date, "timeIntervalSince1970") * 1000.0 : DefaultGregorianChange();
  if (!current || !(change >= kEarliest && change <= kLatest)) return;
  UErrorCode status = U_ZERO_ERROR;
  ucal_getGregorianChange(current, &status);
  if (U_FAILURE(status)) return;
  Calendar changed{nullptr, &ucal_close};
  if (change == DefaultGregorianChange()) {
    changed = UnchangedGregorian(current);
  } else {
    changed.reset(ucal_clone(current, &status));
    if (changed) ucal_setGregorianChange(changed.get(), change + GregorianChangeShift(), &status);
  }
  if (changed && U_SUCCESS(status)) udat_setCalendar(formatter, changed.get());
}

// --- Locales -----------------------------------------------------------

// An identifier holding a NUL is no identifier: ICU would read the part
// before it.
id LocaleCanonicalIdentifier(id, SEL, id text) {
  if (!text) return nullptr;
  if (LWCFStringHoldsNUL(reinterpret_cast<CFStringRef>(text))) return AutoreleasedString("");
  const std::string identifier = Send<std::string>(text, "description");
  const std::optional<std::string> canonical = Written([&](char* buffer, int32_t size, UErrorCode* status) {
    return uloc_canonicalize(identifier.c_str(), buffer, size, status);
  });
  return AutoreleasedString(canonical.value_or(""));
}

} // namespace

std::span<const Shim> LocaleShims() {
#define LW_WEEKDAYS(setter, list)                                                                                  \
  {"NSDateFormatter", setter, "v@:@", GuardedIMP<&FormatterSetWeekdays<list>>(), false, true, nullptr, kFormatter}
  static const Shim shims[] = {
      {"NSString", "localizedStandardCompare:", "q@:" LW_TEXT, GuardedIMP<&StringLocalizedStandardCompare>()},
      {"NSCalendar", "ordinalityOfUnit:inUnit:forDate:", "Q@:QQ@", GuardedIMP<&CalendarOrdinality>(), false, true},
      {"NSCalendar", "dateFromComponents:", "@@:@", GuardedIMP<&CalendarDateFromComponents>(), false, true,
       &gDateFromComponents},
      {"NSCalendar", "dateByAddingComponents:toDate:options:", "@@:@@Q", GuardedIMP<&CalendarDateByAddingComponents>(),
       false, true, &gDateByAddingComponents},
      {"NSCalendarDate", "descriptionWithCalendarFormat:locale:", "@@:@@", GuardedIMP<&CalendarDateDescription>(),
       false, true, &gCalendarDateDescription},
      {"NSCalendar", "rangeOfUnit:inUnit:forDate:", "{_NSRange=QQ}@:QQ@", GuardedIMP<&CalendarRange>(), false,
       true},
      LW_WEEKDAYS("setWeekdaySymbols:", UDAT_WEEKDAYS),
      LW_WEEKDAYS("setShortWeekdaySymbols:", UDAT_SHORT_WEEKDAYS),
      LW_WEEKDAYS("setVeryShortWeekdaySymbols:", UDAT_NARROW_WEEKDAYS),
      LW_WEEKDAYS("setStandaloneWeekdaySymbols:", UDAT_STANDALONE_WEEKDAYS),
      LW_WEEKDAYS("setShortStandaloneWeekdaySymbols:", UDAT_STANDALONE_SHORT_WEEKDAYS),
      LW_WEEKDAYS("setVeryShortStandaloneWeekdaySymbols:", UDAT_STANDALONE_NARROW_WEEKDAYS),
      {"NSDateFormatter", "veryShortWeekdaySymbols", "@@:", GuardedIMP<&FormatterVeryShortWeekdays>(), false, true,
       nullptr, kFormatter},
      {"NSDateFormatter", "setAMSymbol:", "v@:@", GuardedIMP<&FormatterSetDayPeriod<0>>(), false, true, nullptr,
       kFormatter},
      {"NSDateFormatter", "setPMSymbol:", "v@:@", GuardedIMP<&FormatterSetDayPeriod<1>>(), false, true, nullptr,
       kFormatter},
      {"NSDateFormatter", "gregorianStartDate", "@@:", GuardedIMP<&FormatterGregorianStartDate>(), false, true,
       nullptr, kFormatter},
      {"NSDateFormatter", "setGregorianStartDate:", "v@:@", GuardedIMP<&FormatterSetGregorianStartDate>(), false,
       true, nullptr, kFormatter},
      {"NSLocale", "canonicalLocaleIdentifierFromString:", "@@:@", GuardedIMP<&LocaleCanonicalIdentifier>(), true,
       true},
  };
#undef LW_WEEKDAYS
  return shims;
}

} // namespace Cocoa::Shims
