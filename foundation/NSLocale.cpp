/*
 * Sends locale queries to the native class or to one locale object and turns the answers into
 * strings, wrappers or plain numbers. The code lists share CodeList and the two direction queries
 * share Direction, so nil and NUL handling for them is written once. The functions at the end look
 * up exported constants by symbol name; their texts serve as the keys that DisplayName and
 * LocaleObject take, or as calendar identifiers.
 */
#include "foundation/NSLocale.h"

#include "corefoundation/Frameworks.h"
#include "corefoundation/ModuleFunctions.h"
#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"

namespace Cocoa {

namespace {

// The selector must name a class method that takes no arguments and answers an array, since it is
// sent to the class as it stands. The array is wrapped just long enough to copy its texts out.
std::vector<std::string> CodeList(const char* selector) {
  auto list = WrapBorrowed<NSArray>(Cocoa::Send<id>(NSLocale::ClassRef(), selector));
  return list ? list->ToStringArray() : std::vector<std::string>{};
}

// An identifier or language code holding a NUL names none: ICU would read
// the part before it. The answers are those for an unknown one.
NSLocale::NSLocaleLanguageDirection Direction(const char* selector, std::string_view languageCode) {
  if (CoreFoundation::NamesNothing(languageCode)) return 0;
  // The native answer is read at 64 bits and then narrowed to the 32-bit direction type; the
  // constants run from 0 to 4, so none of them changes.
  return NSLocale::NSLocaleLanguageDirection(Cocoa::Send<uint64_t>(NSLocale::ClassRef(), selector, languageCode));
}

} // namespace

NSLocale::NSLocale(std::string_view identifier)
    : NSObject(Cocoa::Send<id>(Allocate("NSLocale"), "initWithLocaleIdentifier:", identifier), true) {}

Class NSLocale::ClassRef() { return CachedClass<"NSLocale">(); }

fw::Ref<NSLocale> NSLocale::CurrentLocale() {
  return WrapBorrowed<NSLocale>(Cocoa::Send<id>(ClassRef(), "currentLocale"));
}
// Unlike the object from CurrentLocale, which keeps the settings it was made with, this one
// follows later changes to the user's settings. Values read from it earlier can therefore differ
// from those read now.
fw::Ref<NSLocale> NSLocale::AutoupdatingCurrentLocale() {
  return WrapBorrowed<NSLocale>(Cocoa::Send<id>(ClassRef(), "autoupdatingCurrentLocale"));
}
fw::Ref<NSLocale> NSLocale::SystemLocale() {
  return WrapBorrowed<NSLocale>(Cocoa::Send<id>(ClassRef(), "systemLocale"));
}

std::vector<std::string> NSLocale::AvailableLocaleIdentifiers() { return CodeList("availableLocaleIdentifiers"); }
std::vector<std::string> NSLocale::CommonISOCurrencyCodes() { return CodeList("commonISOCurrencyCodes"); }
std::vector<std::string> NSLocale::ISOCountryCodes() { return CodeList("ISOCountryCodes"); }
std::vector<std::string> NSLocale::ISOCurrencyCodes() { return CodeList("ISOCurrencyCodes"); }
std::vector<std::string> NSLocale::ISOLanguageCodes() { return CodeList("ISOLanguageCodes"); }
std::vector<std::string> NSLocale::PreferredLanguages() { return CodeList("preferredLanguages"); }

std::string NSLocale::CanonicalLocaleIdentifier(std::string_view identifier) {
  return Cocoa::Send<std::string>(ClassRef(), "canonicalLocaleIdentifierFromString:", identifier);
}

// The dictionary is keyed by the texts of locale keys such as NSLocaleLanguageCode() and
// NSLocaleCountryCode(). LocaleID goes the other way and expects the same keys.
fw::Ref<NSDictionary> NSLocale::Components(std::string_view identifier) {
  if (CoreFoundation::NamesNothing(identifier)) return nullptr;
  return WrapBorrowed<NSDictionary>(Cocoa::Send<id>(ClassRef(), "componentsFromLocaleIdentifier:", identifier));
}

std::string NSLocale::LocaleID(const fw::Ref<NSDictionary>& components) {
  return Cocoa::Send<std::string>(ClassRef(), "localeIdentifierFromComponents:", IdOf(components));
}

NSLocale::NSLocaleLanguageDirection NSLocale::CharacterDirection(std::string_view languageCode) {
  return Direction("characterDirectionForLanguage:", languageCode);
}
NSLocale::NSLocaleLanguageDirection NSLocale::LineDirection(std::string_view languageCode) {
  return Direction("lineDirectionForLanguage:", languageCode);
}

std::string NSLocale::LocaleIDFromWindowsLocaleCode(uint32_t code) {
  return Cocoa::Send<std::string>(ClassRef(), "localeIdentifierFromWindowsLocaleCode:", code);
}
// The reverse of LocaleIDFromWindowsLocaleCode. Callers should take 0 as no code and not pass it
// on as a locale.
uint32_t NSLocale::WindowsLocaleCodeFromLocaleID(std::string_view identifier) {
  if (CoreFoundation::NamesNothing(identifier)) return 0;
  return Cocoa::Send<uint32_t>(ClassRef(), "windowsLocaleCodeFromLocaleIdentifier:", identifier);
}

// The key says how the value is to be read: with the text of NSLocaleCountryCode() as key, a
// native string "FR" is named as a country in this locale's language. The value has to be a native
// object, not a C++ string.
std::string NSLocale::DisplayName(std::string_view key, id value) const {
  return Send<std::string>("displayNameForKey:value:", key, value);
}
std::string NSLocale::LocaleIdentifier() const { return Send<std::string>("localeIdentifier"); }
// A raw id is returned because the class depends on the key: a language code is a string, while
// NSLocaleCalendar() yields a calendar object and NSLocaleUsesMetricSystem() a number. Callers
// must know which to expect before they message it, and must retain it to keep it beyond the
// locale.
id NSLocale::LocaleObject(std::string_view key) const { return Send<id>("objectForKey:", key); }

// The argument is the name of the exported symbol, not the text returned: NSGregorianCalendar, for
// instance, holds "gregorian". A misspelt name still compiles and shows up only as an empty string
// at run time, so function name and argument have to be kept alike.
std::string NSLocale::NSBuddhistCalendar() { return StringConstant("NSBuddhistCalendar"); }
std::string NSLocale::NSChineseCalendar() { return StringConstant("NSChineseCalendar"); }
std::string NSLocale::NSGregorianCalendar() { return StringConstant("NSGregorianCalendar"); }
std::string NSLocale::NSHebrewCalendar() { return StringConstant("NSHebrewCalendar"); }
std::string NSLocale::NSIndianCalendar() { return StringConstant("NSIndianCalendar"); }
std::string NSLocale::NSIslamicCalendar() { return StringConstant("NSIslamicCalendar"); }
std::string NSLocale::NSIslamicCivilCalendar() { return StringConstant("NSIslamicCivilCalendar"); }
std::string NSLocale::NSISO8601Calendar() { return StringConstant("NSISO8601Calendar"); }
std::string NSLocale::NSJapaneseCalendar() { return StringConstant("NSJapaneseCalendar"); }
std::string NSLocale::NSLocaleAlternateQuotationBeginDelimiterKey() {
  return StringConstant("NSLocaleAlternateQuotationBeginDelimiterKey");
}
std::string NSLocale::NSLocaleAlternateQuotationEndDelimiterKey() {
  return StringConstant("NSLocaleAlternateQuotationEndDelimiterKey");
}
// A key, not a calendar identifier: it asks a locale for its calendar, whereas
// NSGregorianCalendar() and its like name one calendar.
std::string NSLocale::NSLocaleCalendar() { return StringConstant("NSLocaleCalendar"); }
// Easily confused with the collator key below; the two are separate constants.
std::string NSLocale::NSLocaleCollationIdentifier() { return StringConstant("NSLocaleCollationIdentifier"); }
std::string NSLocale::NSLocaleCollatorIdentifier() { return StringConstant("NSLocaleCollatorIdentifier"); }
std::string NSLocale::NSLocaleCountryCode() { return StringConstant("NSLocaleCountryCode"); }
std::string NSLocale::NSLocaleCurrencyCode() { return StringConstant("NSLocaleCurrencyCode"); }
std::string NSLocale::NSLocaleCurrencySymbol() { return StringConstant("NSLocaleCurrencySymbol"); }
std::string NSLocale::NSLocaleDecimalSeparator() { return StringConstant("NSLocaleDecimalSeparator"); }
std::string NSLocale::NSLocaleExemplarCharacterSet() { return StringConstant("NSLocaleExemplarCharacterSet"); }
std::string NSLocale::NSLocaleGroupingSeparator() { return StringConstant("NSLocaleGroupingSeparator"); }
// The key under which a locale stores its identifier. LocaleIdentifier() reads the identifier
// itself from one locale.
std::string NSLocale::NSLocaleIdentifier() { return StringConstant("NSLocaleIdentifier"); }
std::string NSLocale::NSLocaleLanguageCode() { return StringConstant("NSLocaleLanguageCode"); }
std::string NSLocale::NSLocaleMeasurementSystem() { return StringConstant("NSLocaleMeasurementSystem"); }
std::string NSLocale::NSLocaleQuotationBeginDelimiterKey() {
  return StringConstant("NSLocaleQuotationBeginDelimiterKey");
}
std::string NSLocale::NSLocaleQuotationEndDelimiterKey() { return StringConstant("NSLocaleQuotationEndDelimiterKey"); }
std::string NSLocale::NSLocaleScriptCode() { return StringConstant("NSLocaleScriptCode"); }
std::string NSLocale::NSLocaleUsesMetricSystem() { return StringConstant("NSLocaleUsesMetricSystem"); }
std::string NSLocale::NSLocaleVariantCode() { return StringConstant("NSLocaleVariantCode"); }
std::string NSLocale::NSPersianCalendar() { return StringConstant("NSPersianCalendar"); }
std::string NSLocale::NSRepublicOfChinaCalendar() { return StringConstant("NSRepublicOfChinaCalendar"); }

} // namespace Cocoa
