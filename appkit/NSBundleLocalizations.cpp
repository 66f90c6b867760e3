// A bundle's localizations and localized texts.
#include "appkit/NSBundle.h"

#include "bridge/NativeString.h"
#include "foundation/NSArray.h"
#include "appkit/NSAttributedString.h"

namespace Cocoa {
namespace {

// A native array of the names for the call; nil for an empty list.
fw::Ref<NSArray> NativeNames(const std::vector<std::string>& names) {
  return names.empty() ? nullptr : fw::New<NSArray>(names);
}

// The native string of a non-empty text, else nil: the kit's fallbacks apply.
id TextOrNil(const NativeString& native, const std::string& text) { return text.empty() ? nullptr : native.Get(); }

} // namespace

std::vector<std::string> NSBundle::Localizations() const { return NSArray::StringsOf(Send<id>("localizations")); }

std::vector<std::string> NSBundle::PreferredLocalizations() const {
  return NSArray::StringsOf(Send<id>("preferredLocalizations"));
}

// GNUstep's method answers nil: the region comes from the bundle's own
// information, as the system reads it there; a region that is no text names none.
std::string NSBundle::DevelopmentLocalization() const {
  if (std::string region = TextOf(Send<id>("developmentLocalization")); !region.empty()) return region;
  return TextOf(ObjectForInfoDictionaryKey("CFBundleDevelopmentRegion"));
}

std::string NSBundle::LocalizedString(const std::string& key, const std::string& value,
                                      const std::string& table) const {
  const NativeString nativeValue(value);
  const NativeString nativeTable(table);
  return Send<std::string>("localizedStringForKey:value:table:", key, TextOrNil(nativeValue, value),
                           TextOrNil(nativeTable, table));
}

fw::Ref<NSAttributedString> NSBundle::ContextHelp(const std::string& key) const {
  return WrapBorrowed<NSAttributedString>(Send<id>("contextHelpForKey:", key));
}

std::vector<std::string> NSBundle::PreferredLocalizations(const std::vector<std::string>& localizations) {
  const fw::Ref<NSArray> native = NativeNames(localizations);
  return NSArray::StringsOf(Cocoa::Send<id>(ClassRef(), "preferredLocalizationsFromArray:", IdOf(native)));
}

std::vector<std::string> NSBundle::PreferredLocalizations(const std::vector<std::string>& localizations,
                                                         const std::vector<std::string>& preferences) {
  const fw::Ref<NSArray> nativeLocalizations = NativeNames(localizations);
  const fw::Ref<NSArray> nativePreferences = NativeNames(preferences);
  return NSArray::StringsOf(Cocoa::Send<id>(ClassRef(), "preferredLocalizationsFromArray:forPreferences:",
                                 IdOf(nativeLocalizations), IdOf(nativePreferences)));
}

} // namespace Cocoa
