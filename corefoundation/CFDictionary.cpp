/*
 * Builds native dictionaries from wrapper lists, framework dictionaries or copies, looks entries
 * up and edits the mutable kind. Arguments arrive as wrappers whose references go to the system,
 * and borrowed results are wrapped again by NewObject. Building from lists and SetValue pass their
 * keys through RefuseKeys beforehand, while CopyOf tries the copy first and examines the keys only
 * if it fails. Conversion to and from framework dictionaries goes entry by entry, under a guard
 * held for the whole loop.
 */
#include "corefoundation/CFDictionary.h"

#include "corefoundation/CarbonBundle.h"
#include "corefoundation/ExportedData.h"
#include "corefoundation/ModuleFunctions.h"
#include "bridge/ConversionGuard.h"
#include "framework/Exceptions.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

::CFDictionaryRef NativeDictionary(const void* ref) { return static_cast<::CFDictionaryRef>(ref); }
::CFMutableDictionaryRef NativeMutableDictionary(const void* ref) {
  return static_cast<::CFMutableDictionaryRef>(const_cast<void*>(ref));
}

// For building from lists, where a missing reference must raise; SetValue instead ignores such a
// pair.
const void* ReferenceOrRefuse(const fw::Ref<CFType>& wrapper) {
  const void* reference = ReferenceOf(wrapper);
  if (reference == nullptr) throw fw::NilObjectException();
  return reference;
}

// The system's dictionaries copy the keys they are handed and compare them
// with one another and with their own (the dictionary's, when given). One
// that cannot be copied is refused, and so are two distinct keys that each
// reach themselves, which GNUstep would compare for ever: the system's
// functions would store nothing, a lookup answers them as not found.
void RefuseKeys(const std::vector<const void*>& keys, const void* dictionary) {
  std::vector<id> objects;
  for (const void* key : keys) {
    // Each key must pass the copy test before the comparison below starts.
    if (!LWCFCanBeDictionaryKey(key)) throw fw::InvalidArgumentException("The key cannot be copied into a dictionary.");
    objects.push_back(static_cast<id>(const_cast<void*>(key)));
  }
  // With a null dictionary the keys are checked only against one another, which is enough when a
  // new dictionary is being built.
  Cocoa::RefuseEndlessComparison(objects, static_cast<id>(const_cast<void*>(dictionary)));
}

std::vector<const void*> NativeKeys(::CFDictionaryRef dictionary) {
  // Sized to the count beforehand, because the system call fills the buffer without being told its
  // length. The keys remain the dictionary's own and are not retained here, so they must not be
  // used after it is changed or released.
  std::vector<const void*> keys(size_t(CFDictionaryGetCount(dictionary)));
  CFDictionaryGetKeysAndValues(dictionary, keys.data(), nullptr);
  return keys;
}

// The system's copy of the other dictionary, made by `copy`; none for an
// absent one. A copy stores each key again, comparing it with the others:
// where two came to compare without end after they were stored, or the
// system could not copy a key, no copy is made, and that is refused rather
// than answered as an empty dictionary.
template <class Copy> CFTypeRef CopyOf(const fw::Ref<CFDictionary>& other, Copy copy) {
  // The empty handle gives a wrapper without a reference, not a dictionary with no entries.
  if (!IsValid(other)) return {};
  const ::CFDictionaryRef source = NativeDictionary(other->Handle().ref);
  // A new reference, which the calling constructors take over by passing true as owned.
  if (const void* made = copy(source)) return CFTypeRef{made};
  // Looks for the cause of the failed copy and raises the more specific exception if a key is to
  // blame; otherwise the general one below is thrown.
  RefuseKeys(NativeKeys(source), nullptr);
  throw fw::InvalidArgumentException("The dictionary could not be copied.");
}

} // namespace

CFDictionary::CFDictionary(const fw::Ref<CFDictionary>& other)
    : CFType(CopyOf(other, [](::CFDictionaryRef source) { return CFDictionaryCreateCopy(nullptr, source); }), true,
             ClassID()) {}

CFDictionary::CFDictionary(const std::vector<fw::Ref<CFType>>& keys, const std::vector<fw::Ref<CFType>>& values)
    : CFType(CFTypeRef{[&] {
               // Must precede the loop, which uses the key's index for both lists: three keys with
               // two values would otherwise read values[2] past the end.
               if (keys.size() != values.size()) throw fw::OutOfBoundsException();
               // Both tables are looked up once and shared by later constructions. They make the
               // dictionary retain its keys and values, so the wrappers passed in may go away
               // afterwards.
               static const void* const keyCallbacks = DefaultCallbacks("kCFTypeDictionaryKeyCallBacks");
               static const void* const valueCallbacks = DefaultCallbacks("kCFTypeDictionaryValueCallBacks");
               std::vector<const void*> nativeKeys, nativeValues;
               for (size_t i = 0; i < keys.size(); ++i) {
                 nativeKeys.push_back(ReferenceOrRefuse(keys[i]));
                 nativeValues.push_back(ReferenceOrRefuse(values[i]));
               }
               // Done before creation, so refused keys raise while there is still no dictionary to
               // release.
               RefuseKeys(nativeKeys, nullptr);
               return CFDictionaryCreate(nullptr, nativeKeys.data(), nativeValues.data(),
                                         static_cast<CFIndex>(nativeKeys.size()),
                                         static_cast<const CFDictionaryKeyCallBacks*>(keyCallbacks),
                                         static_cast<const CFDictionaryValueCallBacks*>(valueCallbacks));
             }()},
             true, ClassID()) {}

uint64_t CFDictionary::ClassID() {
  static const uint64_t id = CFDictionaryGetTypeID();
  return id;
}

const void* CFDictionary::DefaultCallbacks(const char* name) {
  return ExportedAddress(Carbon::Bundle(), name);
}

fw::Ref<CFDictionary> CFDictionary::CreateFromDictionary(const fw::Ref<fw::Dictionary>& dictionary) {
  if (!dictionary) return nullptr;
  // The mutable constructor does the conversion and the result is returned as its base type. Nil
  // was answered above because that constructor would make an empty dictionary of it.
  return fw::New<CFMutableDictionary>(dictionary);
}

int64_t CFDictionary::Count() const { return *this ? CFDictionaryGetCount(NativeDictionary(Handle().ref)) : 0; }

fw::Ref<CFType> CFDictionary::Value(const fw::Ref<CFType>& key) const {
  const void* value = nullptr;
  // Presence is decided by the call's result, not by the value pointer, which is filled in only
  // when the key is found.
  if (!*this || ReferenceOf(key) == nullptr ||
      !CFDictionaryGetValueIfPresent(NativeDictionary(Handle().ref), ReferenceOf(key), &value))
    return nullptr;
  // The dictionary keeps ownership of the value, so the wrapper is made as borrowed.
  return NewObject(CFTypeRef{value}, false, Immutable);
}

fw::Ref<CFType> CFDictionary::Lookup(const fw::Ref<CFType>& key, const fw::Ref<CFType>& defaultValue) const {
  fw::Ref<CFType> value = Value(key);
  // The default is returned as given, so the result can still be Nil.
  return value ? value : defaultValue;
}

bool CFDictionary::HasKey(const fw::Ref<CFType>& key) const {
  return *this && ReferenceOf(key) != nullptr && CFDictionaryContainsKey(NativeDictionary(Handle().ref), ReferenceOf(key));
}

// Unlike a key lookup, which goes by hash, this searches through the values, so its cost grows
// with the number of entries.
bool CFDictionary::HasValue(const fw::Ref<CFType>& value) const {
  return *this && ReferenceOf(value) != nullptr && CFDictionaryContainsValue(NativeDictionary(Handle().ref), ReferenceOf(value));
}

std::vector<fw::Ref<CFType>> CFDictionary::Keys() const {
  std::vector<fw::Ref<CFType>> keys;
  if (!*this) return keys;
  // Keys come in the system's own order, which is not the order of insertion. Each one is wrapped
  // as borrowed.
  for (const void* reference : NativeKeys(NativeDictionary(Handle().ref)))
    keys.push_back(NewObject(CFTypeRef{reference}, false, Immutable));
  return keys;
}

fw::Ref<NativeSubclass::DictionaryCaseSensitive> CFDictionary::AsDictionary() const {
  auto result = fw::New<NativeSubclass::DictionaryCaseSensitive>();
  if (!*this) return result;
  // Set up before the loop and held until the return, because converting a value that is itself a
  // container can start further conversions inside this one.
  Cocoa::ConversionGuard guard(Handle().ref);
  // Keys takes a snapshot first, and each value is then fetched by its own lookup.
  for (const fw::Ref<CFType>& key : Keys()) result->SetValue(key->VariantValue(), Value(key)->VariantValue());
  return result;
}

CFMutableDictionary::CFMutableDictionary()
    : CFDictionary(CFTypeRef{[] {
                     static const void* const keys = DefaultCallbacks("kCFTypeDictionaryKeyCallBacks");
                     static const void* const values = DefaultCallbacks("kCFTypeDictionaryValueCallBacks");
                     // The capacity of 0 sets no limit on the number of entries.
                     return CFDictionaryCreateMutable(nullptr, 0, static_cast<const CFDictionaryKeyCallBacks*>(keys),
                                                      static_cast<const CFDictionaryValueCallBacks*>(values));
                   }()},
                   true) {}

// Nil or an empty wrapper gives an empty wrapper here, on which SetValue, Remove and Clear do
// nothing. Use the constructor without arguments to get an empty dictionary that can be filled.
CFMutableDictionary::CFMutableDictionary(const fw::Ref<CFDictionary>& other)
    : CFDictionary(CopyOf(other, [](::CFDictionaryRef source) { return CFDictionaryCreateMutableCopy(nullptr, 0, source); }),
                   true) {}

// Delegating first means a real, empty native dictionary exists before any entry is added, and Nil
// leaves it that way.
CFMutableDictionary::CFMutableDictionary(const fw::Ref<fw::Dictionary>& dictionary) : CFMutableDictionary() {
  if (!dictionary) return;
  Cocoa::ConversionGuard guard(dictionary.get());
  // SetValue applies its usual rules to each entry: a pair whose converted key or value has no
  // reference is left out, and a key that cannot be copied raises and ends the construction.
  for (const auto& [key, value] : *dictionary) SetValue(CFTypeFromVariant(key), CFTypeFromVariant(value));
}

// Through Reference, so that an empty CFNull (a Nil value) is stored as the system's null.
void CFMutableDictionary::SetValue(const fw::Ref<CFType>& key, const fw::Ref<CFType>& value) {
  if (!*this || ReferenceOf(key) == nullptr || ReferenceOf(value) == nullptr) return;
  // The dictionary is passed along, so the new key is also checked against the keys already
  // stored, which the system will compare it with.
  RefuseKeys({ReferenceOf(key)}, Handle().ref);
  // An equal key already present has its value replaced, so Count grows only for a new key.
  CFDictionarySetValue(NativeMutableDictionary(MutableReference()), ReferenceOf(key), ReferenceOf(value));
}

// A key that is not in the dictionary changes nothing and raises nothing.
void CFMutableDictionary::Remove(const fw::Ref<CFType>& key) {
  if (*this && ReferenceOf(key) != nullptr)
    CFDictionaryRemoveValue(NativeMutableDictionary(MutableReference()), ReferenceOf(key));
}

void CFMutableDictionary::Clear() {
  // Only the entries go; the native dictionary stays and can be filled again.
  if (*this) CFDictionaryRemoveAllValues(NativeMutableDictionary(MutableReference()));
}

} // namespace CoreFoundation
