/*
 * Looks up native time zones by name, abbreviation or role and asks them about offsets, names and
 * transitions. Lookups go to the native class and give borrowed objects in wrappers, while the
 * named constructor owns its object. One piece of state lives here: a process-wide abbreviation
 * dictionary, used when the native class has no setter for one. Once set, it governs both the
 * lookup by abbreviation and the dictionary handed back, until an absent dictionary clears it.
 */
#include "foundation/NSTimeZone.h"

#include <fstream>

#include "bridge/NativeString.h"
#include "bridge/ObjCRuntime.h"
#include "corefoundation/ModuleFunctions.h"
#include "foundation/NSArray.h"
#include "foundation/NSDate.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSLocale.h"
#include "foundation/NSString.h"

namespace Cocoa {

namespace {

// The abbreviations set where the system keeps none of its own.
fw::Ref<NSDictionary>& AbbreviationOverride() {
  // Created on first use and kept for the life of the process. It is returned by reference so that
  // the setter can assign through it; Nil means no override is in force.
  static fw::Ref<NSDictionary> abbreviations;
  return abbreviations;
}

bool ClassResponds(const char* selector) {
  // Asks the class object itself, so the answer concerns class methods. The name is registered
  // first because the argument must be a selector, not text.
  return Cocoa::Send<bool>(NSTimeZone::ClassRef(), "respondsToSelector:", sel_registerName(selector));
}

// The version line that heads the system's zone data: "# version 2025b".
std::string ZoneDataVersion() {
  std::ifstream data("/usr/share/zoneinfo/tzdata.zi");
  std::string line;
  constexpr std::string_view prefix = "# version ";
  // A file that cannot be opened, an empty one and a first line of another form all give "". For
  // "# version 2025b" the 10 prefix characters are dropped, leaving "2025b".
  if (!std::getline(data, line) || !line.starts_with(prefix)) return {};
  return line.substr(prefix.size());
}

} // namespace

// A zone name holding a NUL names no zone: GNUstep would open the zone file
// of the part before it.
NSTimeZone::NSTimeZone(std::string_view name)
    : NSObject(CoreFoundation::NamesNothing(name) ? nullptr
                                                  : Cocoa::Send<id>(Allocate("NSTimeZone"), "initWithName:", name),
               true) {}

Class NSTimeZone::ClassRef() { return CachedClass<"NSTimeZone">(); }

fw::Ref<NSTimeZone> NSTimeZone::CreateFromAbbreviation(std::string_view abbreviation) {
  // An override replaces the native lookup and does not extend it. With only "XYZ" set to
  // "Europe/Paris", "XYZ" gives that zone and "EST" gives Nil, even if the native table knows it.
  // The local copy of the reference keeps this dictionary in use throughout the lookup.
  if (fw::Ref<NSDictionary> abbreviations = AbbreviationOverride()) {
    NativeString key(abbreviation);
    // The key object must outlive the send, hence the named local. Without a key nothing is looked
    // up and the result is Nil.
    id name = key.Get() ? Cocoa::Send<id>(abbreviations->Id(), "objectForKey:", key.Get()) : nullptr;
    // What is no text names no zone; GNUstep would ask it for a length.
    if (!name || !Cocoa::Send<bool>(name, "isKindOfClass:", CachedClass<"NSString">())) return nullptr;
    return WrapBorrowed<NSTimeZone>(Cocoa::Send<id>(ClassRef(), "timeZoneWithName:", name));
  }
  return WrapBorrowed<NSTimeZone>(Cocoa::Send<id>(ClassRef(), "timeZoneWithAbbreviation:", abbreviation));
}

fw::Ref<NSTimeZone> NSTimeZone::CreateFromName(std::string_view name) {
  if (CoreFoundation::NamesNothing(name)) return nullptr;
  return WrapBorrowed<NSTimeZone>(Cocoa::Send<id>(ClassRef(), "timeZoneWithName:", name));
}

fw::Ref<NSTimeZone> NSTimeZone::SystemTimeZone() {
  return WrapBorrowed<NSTimeZone>(Cocoa::Send<id>(ClassRef(), "systemTimeZone"));
}

fw::Ref<NSTimeZone> NSTimeZone::LocalTimeZone() { return WrapBorrowed<NSTimeZone>(Cocoa::Send<id>(ClassRef(), "localTimeZone")); }

fw::Ref<NSTimeZone> NSTimeZone::DefaultTimeZone() {
  return WrapBorrowed<NSTimeZone>(Cocoa::Send<id>(ClassRef(), "defaultTimeZone"));
}

void NSTimeZone::SetDefaultTimeZone(const fw::Ref<NSTimeZone>& zone) {
  Cocoa::Send<void>(ClassRef(), "setDefaultTimeZone:", IsValid(zone) ? zone->Id() : nullptr);
}

void NSTimeZone::DefaultTimeZone_(const fw::Ref<NSTimeZone>& zone) {
  if (IsValid(zone)) Cocoa::Send<void>(ClassRef(), "setDefaultTimeZone:", zone->Id());
}

fw::Ref<NSTimeZone> NSTimeZone::ResetSystemTimeZone() {
  Cocoa::Send<void>(ClassRef(), "resetSystemTimeZone");
  return nullptr;
}

std::vector<std::string> NSTimeZone::KnownTimeZoneNames() {
  auto names = WrapBorrowed<NSArray>(Cocoa::Send<id>(ClassRef(), "knownTimeZoneNames"));
  // A nil list from the native class becomes an empty vector.
  return names ? names->StringValues() : std::vector<std::string>{};
}

fw::Ref<NSDictionary> NSTimeZone::AbbreviationDictionary() {
  // Hands back the very dictionary that was set, not a copy, so its contents are what
  // CreateFromAbbreviation consults.
  if (AbbreviationOverride()) return AbbreviationOverride();
  return WrapBorrowed<NSDictionary>(Cocoa::Send<id>(ClassRef(), "abbreviationDictionary"));
}

void NSTimeZone::SetAbbreviationDictionary(const fw::Ref<NSDictionary>& abbreviations) {
  // A native setter takes precedence and leaves the override untouched, so later lookups go to the
  // native class too.
  if (ClassResponds("setAbbreviationDictionary:")) {
    Cocoa::Send<void>(ClassRef(), "setAbbreviationDictionary:", IsValid(abbreviations) ? abbreviations->Id() : nullptr);
    return;
  }
  // A wrapper without an object is stored as Nil. The lookup tests only the reference before using
  // its object, so it relies on this; storing Nil also brings the native dictionary back.
  AbbreviationOverride() = IsValid(abbreviations) ? abbreviations : nullptr;
}

std::string NSTimeZone::DataVersion() {
  // The test comes first because sending a selector the class does not implement would raise.
  if (ClassResponds("timeZoneDataVersion")) return Cocoa::Send<std::string>(ClassRef(), "timeZoneDataVersion");
  return ZoneDataVersion();
}

std::string NSTimeZone::AbbreviationForDate(const fw::Ref<NSDate>& date) const {
  if (!IsValid(date)) return {};
  return Send<std::string>("abbreviationForDate:", date->Id());
}

double NSTimeZone::DSTOffsetForDate(const fw::Ref<NSDate>& date) const {
  // Zero is also a genuine answer, for a date outside daylight saving, so the result alone does
  // not reveal an absent date.
  if (!IsValid(date)) return 0;
  return Send<double>("daylightSavingTimeOffsetForDate:", date->Id());
}

bool NSTimeZone::IsDSTForDate(const fw::Ref<NSDate>& date) const {
  if (!IsValid(date)) return false;
  return Send<bool>("isDaylightSavingTimeForDate:", date->Id());
}

int64_t NSTimeZone::SecondsFromGMTForDate(const fw::Ref<NSDate>& date) const {
  // The result is signed, negative west of Greenwich: five hours behind is -18000. It includes any
  // daylight saving in force at the date.
  return Send<int64_t>("secondsFromGMTForDate:", IsValid(date) ? date->Id() : nullptr);
}

fw::Ref<NSDate> NSTimeZone::NextDSTTransition() const {
  // Test the wrapper's object, not the reference, to learn whether a transition exists; the
  // overload taking a date answers with Nil instead.
  return fw::New<NSDate>(Send<id>("nextDaylightSavingTimeTransition"), false);
}

fw::Ref<NSDate> NSTimeZone::NextDSTTransition(const fw::Ref<NSDate>& date) const {
  return WrapBorrowed<NSDate>(
      Send<id>("nextDaylightSavingTimeTransitionAfterDate:", IsValid(date) ? date->Id() : nullptr));
}

bool NSTimeZone::IsEqual(const fw::Ref<NSTimeZone>& other) const {
  return Send<bool>("isEqualToTimeZone:", IsValid(other) ? other->Id() : nullptr);
}

std::string NSTimeZone::LocalizedName(NSTimeZoneNameStyle style, const fw::Ref<NSLocale>& locale) const {
  return Send<std::string>("localizedName:locale:", style, IsValid(locale) ? locale->Id() : nullptr);
}

// This and the other queries without a date that depend on daylight saving answer for the moment
// of the call, so their results can change when a transition passes. Use the ForDate methods for a
// fixed moment.
std::string NSTimeZone::Abbreviation() const { return Send<std::string>("abbreviation"); }
std::string NSTimeZone::Description() const { return Send<std::string>("description"); }
double NSTimeZone::DSTOffset() const { return Send<double>("daylightSavingTimeOffset"); }
bool NSTimeZone::IsDST() const { return Send<bool>("isDaylightSavingTime"); }
std::string NSTimeZone::Name() const { return Send<std::string>("name"); }
int64_t NSTimeZone::SecondsFromGMT() const { return Send<int64_t>("secondsFromGMT"); }

} // namespace Cocoa
