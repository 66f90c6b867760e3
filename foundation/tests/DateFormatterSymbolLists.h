/*
 * Lets tests walk the date formatter's symbol lists in a loop instead of naming each accessor by
 * hand. A row ties a native getter's name to pointers to the wrapper's matching members, so a test
 * can set a list through the wrapper and compare what both sides answer.
 */
#pragma once
// The date formatter's eighteen symbol lists: the native getter's name, and
// the wrapper's getter and setter of each.
#include <vector>

#include "foundation/NSArray.h"
#include "foundation/NSDateFormatter.h"

namespace Cocoa {

// A row is right only if its three parts name the same list: the two member pointers have the same
// types in all rows, so the compiler cannot notice a mix-up.
struct DateFormatterSymbolList {
  // Points to a string literal, so it stays valid for the whole run and nobody frees it.
  const char* getter;
  // Called on a formatter object, as in (formatter.*row.get)(); the setter below takes the new
  // array the same way.
  fw::Ref<NSArray> (NSDateFormatter::*get)() const;
  void (NSDateFormatter::*set)(const fw::Ref<NSArray>&);
};

// The table is built on the first call and shared by later ones; callers get a const reference and
// must not change it.
inline const std::vector<DateFormatterSymbolList>& DateFormatterSymbolLists() {
  static const std::vector<DateFormatterSymbolList> lists{
      {"eraSymbols", &NSDateFormatter::EraSymbols, &NSDateFormatter::SetEraSymbols},
      {"longEraSymbols", &NSDateFormatter::LongEraSymbols, &NSDateFormatter::SetLongEraSymbols},
      {"monthSymbols", &NSDateFormatter::MonthSymbols, &NSDateFormatter::SetMonthSymbols},
      {"quarterSymbols", &NSDateFormatter::QuarterSymbols, &NSDateFormatter::SetQuarterSymbols},
      {"shortMonthSymbols", &NSDateFormatter::ShortMonthSymbols, &NSDateFormatter::SetShortMonthSymbols},
      {"shortQuarterSymbols", &NSDateFormatter::ShortQuarterSymbols, &NSDateFormatter::SetShortQuarterSymbols},
      {"shortStandaloneMonthSymbols", &NSDateFormatter::ShortStandaloneMonthSymbols,
       &NSDateFormatter::SetShortStandaloneMonthSymbols},
      {"shortStandaloneQuarterSymbols", &NSDateFormatter::ShortStandaloneQuarterSymbols,
       &NSDateFormatter::SetShortStandaloneQuarterSymbols},
      {"shortStandaloneWeekdaySymbols", &NSDateFormatter::ShortStandaloneWeekdaySymbols,
       &NSDateFormatter::SetShortStandaloneWeekdaySymbols},
      {"shortWeekdaySymbols", &NSDateFormatter::ShortWeekdaySymbols, &NSDateFormatter::SetShortWeekdaySymbols},
      {"standaloneMonthSymbols", &NSDateFormatter::StandaloneMonthSymbols,
       &NSDateFormatter::SetStandaloneMonthSymbols},
      {"standaloneQuarterSymbols", &NSDateFormatter::StandaloneQuarterSymbols,
       &NSDateFormatter::SetStandaloneQuarterSymbols},
      {"standaloneWeekdaySymbols", &NSDateFormatter::StandaloneWeekdaySymbols,
       &NSDateFormatter::SetStandaloneWeekdaySymbols},
      {"veryShortMonthSymbols", &NSDateFormatter::VeryShortMonthSymbols,
       &NSDateFormatter::SetVeryShortMonthSymbols},
      {"veryShortStandaloneMonthSymbols", &NSDateFormatter::VeryShortStandaloneMonthSymbols,
       &NSDateFormatter::SetVeryShortStandaloneMonthSymbols},
      {"veryShortStandaloneWeekdaySymbols", &NSDateFormatter::VeryShortStandaloneWeekdaySymbols,
       &NSDateFormatter::SetVeryShortStandaloneWeekdaySymbols},
      {"veryShortWeekdaySymbols", &NSDateFormatter::VeryShortWeekdaySymbols,
       &NSDateFormatter::SetVeryShortWeekdaySymbols},
      {"weekdaySymbols", &NSDateFormatter::WeekdaySymbols, &NSDateFormatter::SetWeekdaySymbols},
  };
  return lists;
}

} // namespace Cocoa
