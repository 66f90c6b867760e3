/*
 * Reads and writes the platform's per-user defaults by sending one typed message per call, with
 * the result type of the send matching the selector. Array, data, dictionary and string setters
 * all go through SetObjectValue, which drops absent objects; numbers and flags are sent directly.
 * URLs use the store's own URL selectors where it has them and are otherwise kept as strings, so
 * URLValue and SetURLValue must agree on that format. The standard store is looked up once and
 * shared.
 */
#include "foundation/NSUserDefaults.h"

#include <cctype>

#include "bridge/NativeString.h"
#include "bridge/WrapperRegistry.h"
#include "foundation/FoundationWrappers.h"
#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"
#include "foundation/NSURL.h"

namespace Cocoa {

namespace {

// "scheme:" at the start: a letter, then letters, digits, '+', '-' or '.'.
bool HasScheme(std::string_view text) {
  // Only the text before the first colon counts: "mailto:x" passes, while "/tmp/a:b" fails on its
  // leading slash and "a b:c" on the space.
  size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
    return false;
  // The cast matters because the character tests are undefined for negative char values, which
  // bytes above 127 can be.
  for (char c : text.substr(0, colon))
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  return true;
}

} // namespace

fw::Ref<NSUserDefaults> NSUserDefaults::StandardUserDefaults() {
  static bool lookedUp = false;
  static fw::Ref<NSUserDefaults> standard;
  if (!lookedUp) {
    // Set before the send, so a lookup that raises is not tried again.
    lookedUp = true;
    standard = fw::New<NSUserDefaults>(Cocoa::Send<id>(CachedClass<"NSUserDefaults">(), "standardUserDefaults"), false);
    // Turns an empty wrapper into Nil, so callers need only one test.
    if (!standard->Id()) standard = nullptr;
  }
  return standard;
}

// fw::New makes a wrapper even around nil, unlike WrapBorrowed, so test Id() and not the Ref for a
// missing key.
fw::Ref<NSArray> NSUserDefaults::ArrayValue(std::string_view key) const {
  return fw::New<NSArray>(Send<id>("arrayForKey:", key), false);
}

bool NSUserDefaults::BooleanValue(std::string_view key) const { return Send<bool>("boolForKey:", key); }

fw::Ref<NSData> NSUserDefaults::DataValue(std::string_view key) const {
  return fw::New<NSData>(Send<id>("dataForKey:", key), false);
}

fw::Ref<NSDictionary> NSUserDefaults::DictionaryValue(std::string_view key) const {
  return fw::New<NSDictionary>(Send<id>("dictionaryForKey:", key), false);
}

double NSUserDefaults::DoubleValue(std::string_view key) const { return Send<double>("doubleForKey:", key); }

// The send must name float, the selector's real return type. Widening does not restore precision:
// a stored 0.1 reads back as about 0.100000001.
double NSUserDefaults::FloatValue(std::string_view key) const { return Send<float>("floatForKey:", key); }

int64_t NSUserDefaults::IntegerValue(std::string_view key) const { return Send<int64_t>("integerForKey:", key); }

fw::Ref<NSObject> NSUserDefaults::ObjectValue(std::string_view key) const {
  // Must come first, so that the stored object can be matched to its wrapper class.
  RegisterFoundationWrappers();
  return NSObjectFromNSPtr(Send<id>("objectForKey:", key), false, false);
}

std::string NSUserDefaults::StringValue(std::string_view key) const { return Send<std::string>("stringForKey:", key); }

fw::Ref<NSURL> NSUserDefaults::URLValue(std::string_view key) const {
  // A store with URLs of its own answers alone; the string reading below is only for one without
  // them.
  if (RespondsToSelector("URLForKey:")) return WrapBorrowed<NSURL>(Send<id>("URLForKey:", key));
  id stored = Send<id>("stringForKey:", key);
  if (!stored) return nullptr;
  std::string text = StringFromNative(stored);
  Class urlClass = CachedClass<"NSURL">();
  // The native string is passed on as it was stored; the C++ copy serves only the scheme test.
  if (HasScheme(text)) return WrapBorrowed<NSURL>(Cocoa::Send<id>(urlClass, "URLWithString:", stored));
  // With a home of /home/u, "~/a" becomes the file URL of /home/u/a.
  return WrapBorrowed<NSURL>(Cocoa::Send<id>(urlClass, "fileURLWithPath:", Cocoa::Send<id>(stored, "stringByExpandingTildeInPath")));
}

bool NSUserDefaults::ObjectIsForcedForKey(std::string_view key) const {
  return SendIfResponds<bool>("objectIsForcedForKey:", key);
}

// Goes through the virtual SetObjectValue, so an override there also sees arrays, data,
// dictionaries and strings, but not URLs or numbers.
void NSUserDefaults::SetArrayValue(std::string_view key, const fw::Ref<NSArray>& value) { SetObjectValue(key, value); }

// The selector takes the value before the key, the reverse of this method's parameters.
void NSUserDefaults::SetBooleanValue(std::string_view key, bool value) { Send<void>("setBool:forKey:", value, key); }

void NSUserDefaults::SetDataValue(std::string_view key, const fw::Ref<NSData>& value) { SetObjectValue(key, value); }

void NSUserDefaults::SetDictionaryValue(std::string_view key, const fw::Ref<NSDictionary>& value) {
  SetObjectValue(key, value);
}

void NSUserDefaults::SetDoubleValue(std::string_view key, double value) { Send<void>("setDouble:forKey:", value, key); }

void NSUserDefaults::SetFloatValue(std::string_view key, double value) {
  // Narrowed first because the selector takes a C float, not a double.
  Send<void>("setFloat:forKey:", float(value), key);
}

void NSUserDefaults::SetIntegerValue(std::string_view key, int64_t value) {
  Send<void>("setInteger:forKey:", value, key);
}

void NSUserDefaults::SetObjectValue(std::string_view key, const fw::Ref<NSObject>& value) {
  // Returning here leaves any value already stored under the key as it was.
  if (!IsValid(value)) return;
  Send<void>("setObject:forKey:", value->Id(), key);
}

void NSUserDefaults::SetStringValue(std::string_view key, std::string_view value) {
  SetObjectValue(key, fw::New<NSString>(value));
}

void NSUserDefaults::SetURLValue(std::string_view key, const fw::Ref<NSURL>& value) {
  if (!IsValid(value)) return;
  if (RespondsToSelector("setURL:forKey:")) {
    Send<void>("setURL:forKey:", value->Id(), key);
    return;
  }
  // The absolute string keeps what a relative URL takes from its base, and its scheme makes
  // URLValue read it back as a URL and not as a path.
  Send<void>("setObject:forKey:", Cocoa::Send<id>(value->Id(), "absoluteString"), key);
}

// Registered values are fallbacks for keys without a stored value and are not saved, so they must
// be registered in each run.
void NSUserDefaults::RegisterDefaults(const fw::Ref<NSDictionary>& defaults) {
  if (IsValid(defaults)) Send<void>("registerDefaults:", defaults->Id());
}

void NSUserDefaults::Remove(std::string_view key) { Send<void>("removeObjectForKey:", key); }

// The native success flag is dropped, so a failed write goes unreported.
void NSUserDefaults::Synchronize() { Send<bool>("synchronize"); }

fw::Ref<NSDictionary> NSUserDefaults::DictionaryRepresentation() const {
  return fw::New<NSDictionary>(Send<id>("dictionaryRepresentation"), false);
}

} // namespace Cocoa
