#pragma once
// Cocoa::NSLocale: a native locale; the current, auto-updating and system
// locales, the lists of identifiers and ISO codes, identifiers and their
// components, display names, language directions, Windows locale codes and
// the texts of the calendar identifiers and locale keys.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/NSObject.h"

namespace Cocoa {

class NSDictionary;

class NSLocale : public NSObject {
public:
  // The native direction constants (left to right 1, right to left 2, top
  // to bottom 3, bottom to top 4, unknown 0), as 32 bits.
  using NSLocaleLanguageDirection = uint32_t;

  using NSObject::NSObject;
  // The locale of that identifier (alloc + init), owned.
  explicit NSLocale(std::string_view identifier);

  static Class ClassRef();
  // New wrappers at each call; Nil for a nil answer.
  static fw::Ref<NSLocale> CurrentLocale();
  static fw::Ref<NSLocale> AutoupdatingCurrentLocale();
  static fw::Ref<NSLocale> SystemLocale();

  // The native lists in the native order; empty (never Nil) for a nil answer.
  static std::vector<std::string> AvailableLocaleIdentifiers();
  static std::vector<std::string> CommonISOCurrencyCodes();
  static std::vector<std::string> ISOCountryCodes();
  static std::vector<std::string> ISOCurrencyCodes();
  static std::vector<std::string> ISOLanguageCodes();
  static std::vector<std::string> PreferredLanguages();

  static std::string CanonicalLocaleIdentifier(std::string_view identifier);
  // An identifier or language code holding a NUL names none: Components is
  // Nil, the directions and the Windows code 0, with nothing sent.
  static fw::Ref<NSDictionary> Components(std::string_view identifier);
  // An absent dictionary is sent as nil.
  static std::string LocaleID(const fw::Ref<NSDictionary>& components);
  // The low 32 bits of the native direction.
  static NSLocaleLanguageDirection CharacterDirection(std::string_view languageCode);
  static NSLocaleLanguageDirection LineDirection(std::string_view languageCode);
  static std::string LocaleIDFromWindowsLocaleCode(uint32_t code);
  static uint32_t WindowsLocaleCodeFromLocaleID(std::string_view identifier);

  // The value is passed through unchanged, neither converted nor retained.
  virtual std::string DisplayName(std::string_view key, id value) const;
  virtual std::string LocaleIdentifier() const;
  // The locale's own object, not retained: it lives only as long as the
  // locale keeps it. nil when the locale has none for the key.
  virtual id LocaleObject(std::string_view key) const;

  // The texts of the exported constants, looked up at every call; "" when
  // no loaded framework exports the constant.
  static std::string NSBuddhistCalendar();
  static std::string NSChineseCalendar();
  static std::string NSGregorianCalendar();
  static std::string NSHebrewCalendar();
  static std::string NSIndianCalendar();
  static std::string NSIslamicCalendar();
  static std::string NSIslamicCivilCalendar();
  static std::string NSISO8601Calendar();
  static std::string NSJapaneseCalendar();
  static std::string NSLocaleAlternateQuotationBeginDelimiterKey();
  static std::string NSLocaleAlternateQuotationEndDelimiterKey();
  static std::string NSLocaleCalendar();
  static std::string NSLocaleCollationIdentifier();
  static std::string NSLocaleCollatorIdentifier();
  static std::string NSLocaleCountryCode();
  static std::string NSLocaleCurrencyCode();
  static std::string NSLocaleCurrencySymbol();
  static std::string NSLocaleDecimalSeparator();
  static std::string NSLocaleExemplarCharacterSet();
  static std::string NSLocaleGroupingSeparator();
  static std::string NSLocaleIdentifier();
  static std::string NSLocaleLanguageCode();
  static std::string NSLocaleMeasurementSystem();
  static std::string NSLocaleQuotationBeginDelimiterKey();
  static std::string NSLocaleQuotationEndDelimiterKey();
  static std::string NSLocaleScriptCode();
  static std::string NSLocaleUsesMetricSystem();
  static std::string NSLocaleVariantCode();
  static std::string NSPersianCalendar();
  static std::string NSRepublicOfChinaCalendar();
};

} // namespace Cocoa
