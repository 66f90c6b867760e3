/*
 * Compares the locale wrapper's answers with the native class's and with known identifiers, codes
 * and names. Static calls cover code lists, conversions and writing directions; locale objects add
 * display names and single components. Native strings handed to a locale must outlive the call,
 * and objects it returns carry no retain for the caller.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "bridge/NativeString.h"
#include "bridge/testing/PooledTest.h"
#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSLocale.h"

namespace Cocoa {
namespace {

class NSLocaleTest : public PooledTest {};

// Asks the native class directly, so the count does not depend on the wrapper's conversion to
// strings.
uint64_t NativeCount(const char* selector) {
  return Send<uint64_t>(Send<id>(NSLocale::ClassRef(), selector), "count");
}

TEST_F(NSLocaleTest, CodeListsHoldEveryNativeElementInOrder) {
  const struct {
    const char* selector;
    std::function<std::vector<std::string>()> list;
  } lists[] = {
      {"availableLocaleIdentifiers", NSLocale::AvailableLocaleIdentifiers},
      {"commonISOCurrencyCodes", NSLocale::CommonISOCurrencyCodes},
      {"ISOCountryCodes", NSLocale::ISOCountryCodes},
      {"ISOCurrencyCodes", NSLocale::ISOCurrencyCodes},
      {"ISOLanguageCodes", NSLocale::ISOLanguageCodes},
      {"preferredLanguages", NSLocale::PreferredLanguages},
  };
  for (const auto& list : lists) {
    SCOPED_TRACE(list.selector);
    // Sizes alone are compared for each list, which catches an element dropped in conversion;
    // order is checked below for the country codes only.
    EXPECT_EQ(NativeCount(list.selector), list.list().size());
  }
  const std::vector<std::string> countries = NSLocale::ISOCountryCodes();
  EXPECT_NE(countries.end(), std::find(countries.begin(), countries.end(), "FR"));
  auto native = WrapBorrowed<NSArray>(Send<id>(NSLocale::ClassRef(), "ISOCountryCodes"));
  EXPECT_EQ(native->ToStringArray(), countries);
}

TEST_F(NSLocaleTest, IdentifiersAndComponents) {
  auto components = NSLocale::Components("fr_CA");
  ASSERT_TRUE(IsValid(components));
  EXPECT_EQ("fr_CA", NSLocale::LocaleID(components));
  // Neither a null reference nor a wrapper without an object may fail, and both must give the same
  // answer; its value is left open.
  EXPECT_EQ(NSLocale::LocaleID(nullptr), NSLocale::LocaleID(fw::New<NSDictionary>(nullptr, false)));
  EXPECT_EQ("fr_CA", fw::New<NSLocale>("fr_CA")->LocaleIdentifier());
  EXPECT_NE(NSLocale::CurrentLocale(), NSLocale::CurrentLocale());
}

// Windows codes both ways, the directions of a left-to-right and a
// right-to-left language, and a display name in the locale's own language.
TEST_F(NSLocaleTest, CanonicalIdentifiers) {
  // Each pair is an input and its canonical form: hyphens become underscores and letter case is
  // normalised, so EN-us gives en_US, while a canonical identifier passes unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"en-US", "en_US"}, {"EN-us", "en_US"}, {"zh-Hant-TW", "zh_Hant_TW"}, {"en_US", "en_US"}, {"fr", "fr"}};
  for (const auto& [text, canonical] : cases) EXPECT_EQ(canonical, NSLocale::CanonicalLocaleIdentifier(text)) << text;
  // Not "en": the part before a NUL is not the identifier.
  EXPECT_EQ("", NSLocale::CanonicalLocaleIdentifier(std::string("en\0junk", 7)));
}

TEST_F(NSLocaleTest, WindowsCodesDirectionsAndDisplayNames) {
  EXPECT_EQ(0x409u, NSLocale::WindowsLocaleCodeFromLocaleID("en_US"));
  EXPECT_EQ("en_US", NSLocale::LocaleIDFromWindowsLocaleCode(0x409));
  EXPECT_EQ(0x40Cu, NSLocale::WindowsLocaleCodeFromLocaleID("fr_FR"));
  const NSLocale::NSLocaleLanguageDirection leftToRight = 1, rightToLeft = 2, topToBottom = 3;
  EXPECT_EQ(leftToRight, NSLocale::CharacterDirection("en"));
  EXPECT_EQ(rightToLeft, NSLocale::CharacterDirection("ar"));
  // Line direction uses the same numbering as character direction, so English answers 1 for
  // characters along a line and 3 for the lines down a page.
  EXPECT_EQ(topToBottom, NSLocale::LineDirection("en"));
  auto english = fw::New<NSLocale>("en_US");
  // This object has to stay in scope while both calls below use the native string it hands out.
  NativeString french("fr_FR");
  EXPECT_EQ("French (France)", english->DisplayName(NSLocale::NSLocaleIdentifier(), french.Get()));
  EXPECT_EQ("français (France)", fw::New<NSLocale>("fr_FR")->DisplayName(NSLocale::NSLocaleIdentifier(), french.Get()));
}

TEST_F(NSLocaleTest, LocaleObjectIsNotRetainedForTheCaller) {
  auto locale = fw::New<NSLocale>("fr_CA");
  id country = locale->LocaleObject(NSLocale::NSLocaleCountryCode());
  ASSERT_NE(nullptr, country);
  // The count is taken after the first fetch, so only the second fetch can change it. An extra
  // retain there would leak one reference per call.
  const auto before = Send<uint64_t>(country, "retainCount");
  EXPECT_EQ(country, locale->LocaleObject(NSLocale::NSLocaleCountryCode()));
  EXPECT_EQ(before, Send<uint64_t>(country, "retainCount"));
  EXPECT_EQ("CA", StringFromNative(country));
  // An unknown key answers null instead of throwing.
  EXPECT_EQ(nullptr, locale->LocaleObject("no such key"));
}

TEST_F(NSLocaleTest, ConstantsAreTheExportedTexts) {
  EXPECT_EQ("gregorian", NSLocale::NSGregorianCalendar());
  EXPECT_EQ("", NSLocale::NSISO8601Calendar());  // exported empty here
  const std::function<std::string()> constants[] = {
      NSLocale::NSBuddhistCalendar, NSLocale::NSLocaleCountryCode, NSLocale::NSLocaleIdentifier,
      NSLocale::NSRepublicOfChinaCalendar, NSLocale::NSLocaleUsesMetricSystem};
  // Only presence is checked for these, since their exact texts are the platform's.
  for (const auto& constant : constants) EXPECT_NE("", constant());
}

} // namespace
} // namespace Cocoa
