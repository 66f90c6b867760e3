/*
 * Holds shared interface words as compile-time constants, each pairing a lookup key with its
 * English text. Being constexpr, they can be copied into the constexpr name arrays of DatePro.cpp,
 * which turn a month or weekday number into a name and, for months, a name back into a number. The
 * texts thus serve as input as well as output: changing a month name here also changes what the
 * date setters recognise.
 */
#pragma once
// The localised words that several windows, dialogs and the date class share.
// Each constant is called with a language code ("" for the user interface's)
// and answers its text in that language, or its English default.
#include "framework/Localization.h"

namespace Keywords {

// The key repeats the innermost namespace and the constant's own name, here
// "Keywords.kNotAvailable".
inline constexpr fw::LocalizedConstant kNotAvailable{"Keywords.kNotAvailable", "Not Available"};
// The preferences window's toolbar labels.
inline constexpr fw::LocalizedConstant kGeneral{"Keywords.kGeneral", "General"};
inline constexpr fw::LocalizedConstant kAdvanced{"Keywords.kAdvanced", "Advanced"};

namespace Dialog::Buttons {

// The key leaves out the outer namespaces: Keywords::Dialog::Buttons::kCancel is looked up as
// "Buttons.kCancel".
inline constexpr fw::LocalizedConstant kCancel{"Buttons.kCancel", "Cancel"};
inline constexpr fw::LocalizedConstant kOK{"Buttons.kOK", "OK"};
inline constexpr fw::LocalizedConstant kSave{"Buttons.kSave", "Save"};
inline constexpr fw::LocalizedConstant kSubmit{"Buttons.kSubmit", "Submit"};

} // namespace Dialog::Buttons

// Weekday and month names, long and short, for DatePro.
namespace TimesAndDates {

// DatePro's arrays start the week on Sunday and are read with a 1-based day, so 1 gives Sunday and
// 5 gives Thursday. The arrays name each constant, so the order of the lines here does not matter.
inline constexpr fw::LocalizedConstant daySunday{"TimesAndDates.daySunday", "Sunday"};
inline constexpr fw::LocalizedConstant dayMonday{"TimesAndDates.dayMonday", "Monday"};
inline constexpr fw::LocalizedConstant dayTuesday{"TimesAndDates.dayTuesday", "Tuesday"};
inline constexpr fw::LocalizedConstant dayWednesday{"TimesAndDates.dayWednesday", "Wednesday"};
inline constexpr fw::LocalizedConstant dayThursday{"TimesAndDates.dayThursday", "Thursday"};
inline constexpr fw::LocalizedConstant dayFriday{"TimesAndDates.dayFriday", "Friday"};
inline constexpr fw::LocalizedConstant daySaturday{"TimesAndDates.daySaturday", "Saturday"};
// Short weekday names open the medium date, "Thu, 07 Mar 2024". Its setter splits at comma and
// space and reads the second piece, so a name or translation holding that pair would shift the
// pieces.
inline constexpr fw::LocalizedConstant daySundayShort{"TimesAndDates.daySundayShort", "Sun"};
inline constexpr fw::LocalizedConstant dayMondayShort{"TimesAndDates.dayMondayShort", "Mon"};
inline constexpr fw::LocalizedConstant dayTuesdayShort{"TimesAndDates.dayTuesdayShort", "Tue"};
inline constexpr fw::LocalizedConstant dayWednesdayShort{"TimesAndDates.dayWednesdayShort", "Wed"};
inline constexpr fw::LocalizedConstant dayThursdayShort{"TimesAndDates.dayThursdayShort", "Thu"};
inline constexpr fw::LocalizedConstant dayFridayShort{"TimesAndDates.dayFridayShort", "Fri"};
inline constexpr fw::LocalizedConstant daySaturdayShort{"TimesAndDates.daySaturdayShort", "Sat"};
// Month setters try the user interface's names first, then the English ones: "March" is at index 2
// of the English list and gives month 3 even when the interface uses another language.
inline constexpr fw::LocalizedConstant monthJanuaryLong{"TimesAndDates.monthJanuaryLong", "January"};
inline constexpr fw::LocalizedConstant monthFebruaryLong{"TimesAndDates.monthFebruaryLong", "February"};
inline constexpr fw::LocalizedConstant monthMarchLong{"TimesAndDates.monthMarchLong", "March"};
inline constexpr fw::LocalizedConstant monthAprilLong{"TimesAndDates.monthAprilLong", "April"};
// The same three letters as the short form. SetAbbreviatedDate sends three-character words to the
// short list, so "May" is found there whichever form was meant.
inline constexpr fw::LocalizedConstant monthMayLong{"TimesAndDates.monthMayLong", "May"};
inline constexpr fw::LocalizedConstant monthJuneLong{"TimesAndDates.monthJuneLong", "June"};
inline constexpr fw::LocalizedConstant monthJulyLong{"TimesAndDates.monthJulyLong", "July"};
inline constexpr fw::LocalizedConstant monthAugustLong{"TimesAndDates.monthAugustLong", "August"};
inline constexpr fw::LocalizedConstant monthSeptemberLong{"TimesAndDates.monthSeptemberLong", "September"};
inline constexpr fw::LocalizedConstant monthOctoberLong{"TimesAndDates.monthOctoberLong", "October"};
inline constexpr fw::LocalizedConstant monthNovemberLong{"TimesAndDates.monthNovemberLong", "November"};
inline constexpr fw::LocalizedConstant monthDecemberLong{"TimesAndDates.monthDecemberLong", "December"};
// Short month names should hold no space: SetAbbreviatedDate splits at spaces and handles one to
// three words, so a date with a two-word month makes four and sets nothing.
inline constexpr fw::LocalizedConstant monthJanuaryShort{"TimesAndDates.monthJanuaryShort", "Jan"};
inline constexpr fw::LocalizedConstant monthFebruaryShort{"TimesAndDates.monthFebruaryShort", "Feb"};
inline constexpr fw::LocalizedConstant monthMarchShort{"TimesAndDates.monthMarchShort", "Mar"};
inline constexpr fw::LocalizedConstant monthAprilShort{"TimesAndDates.monthAprilShort", "Apr"};
inline constexpr fw::LocalizedConstant monthMayShort{"TimesAndDates.monthMayShort", "May"};
inline constexpr fw::LocalizedConstant monthJuneShort{"TimesAndDates.monthJuneShort", "Jun"};
inline constexpr fw::LocalizedConstant monthJulyShort{"TimesAndDates.monthJulyShort", "Jul"};
inline constexpr fw::LocalizedConstant monthAugustShort{"TimesAndDates.monthAugustShort", "Aug"};
// Three characters matter here: "Sept" would be looked up among the long names by
// SetAbbreviatedDate, match nothing there in English, and leave the month unchanged.
inline constexpr fw::LocalizedConstant monthSeptemberShort{"TimesAndDates.monthSeptemberShort", "Sep"};
inline constexpr fw::LocalizedConstant monthOctoberShort{"TimesAndDates.monthOctoberShort", "Oct"};
inline constexpr fw::LocalizedConstant monthNovemberShort{"TimesAndDates.monthNovemberShort", "Nov"};
inline constexpr fw::LocalizedConstant monthDecemberShort{"TimesAndDates.monthDecemberShort", "Dec"};

} // namespace TimesAndDates

} // namespace Keywords
