/*
 * Forwards string work to a native string object by selector and turns the answers into framework
 * text, numbers or new wrappers. Constructors take ownership of the object they allocate, while
 * factories and derived strings wrap objects borrowed from the native side. Methods that take
 * another wrapper first decide what an absent one means, since many native selectors do not accept
 * nil. Comparisons meet in CompareContents, so absent strings order alike in all of them.
 * Positions stay in UTF-16 units throughout, and text becomes UTF-8 only when it leaves as
 * std::string.
 */
#include "foundation/NSString.h"

#include <limits>

#include "bridge/FileRoad.h"
#include "bridge/NativeString.h"
#include "corefoundation/CFStringRef.h"
#include "foundation/ContentComparison.h"
#include "foundation/NSArray.h"
#include "foundation/NSCharacterSet.h"
#include "foundation/NSLocale.h"
#include "framework/Exceptions.h"
#include "framework/MemoryBlock.h"
#include "framework/Text.h"
#include "native/corefoundation/CoreFoundation.h"

namespace Cocoa {

namespace {

// Matches the native "not found" location, 2^63 - 1. Its low 32 bits are all ones, which the
// narrowing in the text overloads of Instr relies on.
constexpr int64_t NSNotFound = std::numeric_limits<int64_t>::max();

// Folds both kinds of absence, a Nil reference and a wrapper without an object, into one null
// pointer, so CompareContents has a single case to handle.
id ObjectOf(const fw::Ref<NSObject>& wrapper) { return wrapper ? wrapper->Id() : nullptr; }

} // namespace

Class NSString::ClassRef() { return CachedClass<"NSString">(); }

// The true passed to NSObject marks the object as already owned, as what alloc and init return is.
// Passing false here would misstate who must release it.
NSString::NSString() : NSObject(Initialize(Allocate("NSString")), true) {}

id NSString::InitWithString(Class cls, const fw::Ref<NSString>& other) {
  if (!IsValid(other))
    throw fw::NilObjectException();
  // The class is a parameter, so the same path can initialize an object of another string class;
  // the result is owned by whoever wraps it.
  return Cocoa::Send<id>(Allocate(cls), "initWithString:", other->Id());
}

NSString::NSString(const fw::Ref<NSString>& other)
    : NSObject(InitWithString(NSClassFromString("NSString"), other), true) {}

NSString::NSString(std::string_view s) : NSObject(NewNativeString(s), true) {}

id NSString::InitWithBytes(Class cls, std::string_view bytes, NSStringEncoding encoding) {
  // The length goes along explicitly, so the view needs no terminator and may contain NUL bytes.
  // When decoding fails the initializer answers nil, and that nil is what the constructor wraps.
  return Cocoa::Send<id>(Allocate(cls), "initWithBytes:length:encoding:", static_cast<const void*>(bytes.data()),
                         uint64_t(bytes.size()), encoding);
}

NSString::NSString(std::string_view bytes, NSStringEncoding encoding)
    : NSObject(InitWithBytes(NSClassFromString("NSString"), bytes, encoding), true) {}

fw::Ref<NSString> NSString::Create() { return WrapBorrowed<NSString>(Cocoa::Send<id>(ClassRef(), "string")); }

fw::Ref<NSString> NSString::CreateWithString(const fw::Ref<NSString>& other) {
  // Unlike the copying constructor, which throws for an absent argument, the factory reports it by
  // returning Nil.
  if (!IsValid(other))
    return nullptr;
  return WrapBorrowed<NSString>(Cocoa::Send<id>(ClassRef(), "stringWithString:", other->Id()));
}

fw::Ref<NSString> NSString::CreateWithString(std::string_view s) {
  return WrapBorrowed<NSString>(Cocoa::Send<id>(ClassRef(), "stringWithString:", s));
}

std::string NSString::StringValue() const { return StringFromNative(Id()); }

fw::Variant NSString::VariantValue() { return StringValue(); }

int NSString::Compare(const fw::Ref<NSString>& other) const {
  return CompareContents(Id(), "compare:", ObjectOf(other));
}

int NSString::Compare(const fw::Ref<NSString>& other, uint32_t options) const {
  // With either side absent the order is settled without a native comparison, so the options have
  // no effect and the plain selector serves. Only two present strings reach the send below.
  if (!Id() || !IsValid(other))
    return CompareContents(Id(), "compare:", ObjectOf(other));
  return int(Send<int64_t>("compare:options:", other->Id(), uint64_t(options)));
}

int NSString::Compare(const fw::Ref<NSString>& other, uint32_t options, const NSRange& range,
                      const fw::Ref<NSLocale>& locale) const {
  if (!Id() || !IsValid(other))
    return CompareContents(Id(), "compare:", ObjectOf(other));
  // The range selects units of this string alone; they are compared with the whole of the other.
  // For "abcdef", the range {2, 3} compares "cde" with the other text.
  return int(Send<int64_t>("compare:options:range:locale:", other->Id(), uint64_t(options), range, IdOf(locale)));
}

int NSString::CompareCaseInsensitive(const fw::Ref<NSString>& other) const {
  return CompareContents(Id(), "caseInsensitiveCompare:", ObjectOf(other));
}

int NSString::CompareLocalized(const fw::Ref<NSString>& other) const {
  return CompareContents(Id(), "localizedCompare:", ObjectOf(other));
}

int NSString::CompareLocalizedCaseInsensitive(const fw::Ref<NSString>& other) const {
  return CompareContents(Id(), "localizedCaseInsensitiveCompare:", ObjectOf(other));
}

int NSString::CompareLocalizedStandard(const fw::Ref<NSString>& other) const {
  return CompareContents(Id(), "localizedStandardCompare:", ObjectOf(other));
}

int64_t NSString::Compare(const NSObject* other) const {
  // The cast gives null for a null pointer as well as for an object that is no string, so both go
  // to the base comparison. A string wrapper without an object passes the cast and is ordered as
  // absent.
  if (auto string = dynamic_cast<const NSString*>(other))
    return CompareContents(Id(), "compare:", string->Id());
  return NSObject::Compare(other);
}

fw::Ref<NSString> NSString::Operator_Add(const fw::Ref<NSString>& other) {
  if (!IsValid(other))
    return SelfRef<NSString>();
  return WrapBorrowed<NSString>(Send<id>("stringByAppendingString:", other->Id()));
}

bool NSString::IsEqual(const fw::Ref<NSString>& other) const {
  // An absent other is sent as nil here instead of being decided beforehand, unlike in the
  // comparisons above.
  return Send<bool>("isEqualToString:", ObjectOf(other));
}

bool NSString::HasPrefix(const fw::Ref<NSString>& other) const {
  // The validity test must stand first: it keeps Id() from being called through a Nil reference.
  return IsValid(other) && Send<bool>("hasPrefix:", other->Id());
}

bool NSString::HasSuffix(const fw::Ref<NSString>& other) const {
  return IsValid(other) && Send<bool>("hasSuffix:", other->Id());
}

NSRange NSString::Instr(const fw::Ref<NSCharacterSet>& set) const {
  // Answers in the same form as a native search without a match, so callers test one location
  // value for both cases.
  if (!IsValid(set))
    return {NSNotFound, 0};
  return Send<NSRange>("rangeOfCharacterFromSet:", set->Id());
}

NSRange NSString::Instr(const fw::Ref<NSCharacterSet>& set, uint32_t options) const {
  if (!IsValid(set))
    return {NSNotFound, 0};
  return Send<NSRange>("rangeOfCharacterFromSet:options:", set->Id(), uint64_t(options));
}

uint32_t NSString::Instr(std::string_view s) const {
  // Narrowing keeps the low 32 bits: the native 0x7FFFFFFFFFFFFFFF for no match becomes
  // 0xFFFFFFFF, or 4294967295. A match at 7 stays 7.
  return uint32_t(Send<NSRange>("rangeOfString:", s).location);
}

uint32_t NSString::Instr(std::string_view s, uint32_t options) const {
  return uint32_t(Send<NSRange>("rangeOfString:options:", s, uint64_t(options)).location);
}

std::string NSString::Char(uint32_t index) const {
  // The index is left to the native method, which raises for one at or past the length.
  const uint16_t unit = Send<uint16_t>("characterAtIndex:", uint64_t(index));
  // The unit's two bytes are read in the machine's own order. 0x00E9 becomes the UTF-8 bytes C3
  // A9. A character outside the 16-bit range takes two units, so one index reaches only half of
  // it; Chars can take both at once.
  return fw::ConvertEncoding(std::string_view(reinterpret_cast<const char*>(&unit), 2), fw::TextEncoding::UTF16,
                             fw::TextEncoding::UTF8);
}

// The range is checked before its buffer is made, so no caller's number
// reserves memory for characters the string does not have.
std::string NSString::Chars(const NSRange& range) const {
  if (!NSRangeIsWithin(range, Length()))
    throw fw::OutOfBoundsException("NSString::Chars: the range lies outside the string.");
  // Two bytes for each unit, so the range {2, 3} needs 6. The check above also bounds this product
  // by the string's real length.
  fw::MemoryBlock units(2 * range.length);
  // Fills exactly the requested units and adds no terminator, so the buffer needs no extra room.
  Send<void>("getCharacters:range:", static_cast<void*>(units.Data()), range);
  // The units are converted together, so a surrogate pair lying inside the range becomes one
  // character.
  return fw::ConvertEncoding(units.ToString(), fw::TextEncoding::UTF16, fw::TextEncoding::UTF8);
}

fw::Ref<NSString> NSString::Left(uint32_t count) const {
  // The count is also the end index, which is excluded: Left(2) of "hello" is "he". A count past
  // the length makes the native method raise; it is not clamped.
  return WrapBorrowed<NSString>(Send<id>("substringToIndex:", uint64_t(count)));
}

fw::Ref<NSString> NSString::Mid(uint32_t start) const {
  // Complements Left: for "hello", Mid(2) is "llo", and a start equal to the length gives an empty
  // string.
  return WrapBorrowed<NSString>(Send<id>("substringFromIndex:", uint64_t(start)));
}

fw::Ref<NSString> NSString::Mid(const NSRange& range) const {
  return WrapBorrowed<NSString>(Send<id>("substringWithRange:", range));
}

std::string NSString::ReplaceAll(std::string_view target, std::string_view replacement) const {
  return Send<std::string>("stringByReplacingOccurrencesOfString:withString:", target, replacement);
}

std::string NSString::ReplaceAll(std::string_view target, std::string_view replacement, uint32_t options,
                                 const NSRange& range) const {
  // The range limits where matches are sought; text outside it is kept in the result.
  return Send<std::string>("stringByReplacingOccurrencesOfString:withString:options:range:", target, replacement,
                           uint64_t(options), range);
}

std::vector<std::string> NSString::Split(const fw::Ref<NSCharacterSet>& set) const {
  if (!IsValid(set))
    return {};
  // Each character of the set separates on its own, so neighbouring separators yield empty pieces:
  // "a,;b" split on comma and semicolon gives "a", "" and "b".
  return NSArray::StringsOf(Send<id>("componentsSeparatedByCharactersInSet:", set->Id()));
}

std::vector<std::string> NSString::Split(std::string_view separator) const {
  // The separator is matched as a whole, so "a, b" split on ", " gives "a" and "b".
  return NSArray::StringsOf(Send<id>("componentsSeparatedByString:", separator));
}

fw::Ref<NSString> NSString::Trim(const fw::Ref<NSCharacterSet>& set) const {
  if (!IsValid(set))
    return nullptr;
  // Removes characters of the set from both ends only; those between other characters stay.
  return WrapBorrowed<NSString>(Send<id>("stringByTrimmingCharactersInSet:", set->Id()));
}

std::string NSString::AbbreviatedPath() const { return Send<std::string>("stringByAbbreviatingWithTildeInPath"); }
std::string NSString::AppendPathComponent(std::string_view component) const {
  return Send<std::string>("stringByAppendingPathComponent:", component);
}
std::string NSString::AppendPathExtension(std::string_view extension) const {
  return Send<std::string>("stringByAppendingPathExtension:", extension);
}
std::string NSString::ExpandedPath() const { return Send<std::string>("stringByExpandingTildeInPath"); }
// The representation is a C string: of a path holding a NUL it would end
// there and name another file, so such a path has none.
std::string NSString::FileSystemRepresentation() const {
  const char* path = Send<const char*>("fileSystemRepresentation");
  // The std::string result copies the characters before returning, so the caller does not depend
  // on how long the native buffer lives.
  return path && FileRoad::PathOfText(Id()) ? path : "";
}
std::string NSString::LastPathComponent() const { return Send<std::string>("lastPathComponent"); }
std::vector<std::string> NSString::PathComponents() const { return NSArray::StringsOf(Send<id>("pathComponents")); }
// fw::New builds a wrapper even around nil, where WrapBorrowed would give Nil, so callers must
// look at the object and not at the reference. The false marks the object as borrowed.
fw::Ref<NSString> NSString::pathExtension() const { return fw::New<NSString>(Send<id>("pathExtension"), false); }
std::string NSString::RemoveExtension() const { return Send<std::string>("stringByDeletingPathExtension"); }
std::string NSString::ResolvePath() const { return Send<std::string>("stringByResolvingSymlinksInPath"); }
std::string NSString::StandardizePath() const { return Send<std::string>("stringByStandardizingPath"); }
bool NSString::AbsolutePath() const { return Send<bool>("isAbsolutePath"); }
std::string NSString::EscapedURL(NSStringEncoding encoding) const {
  // The encoding decides which bytes are escaped: U+00E9 becomes %C3%A9 in UTF8 but %E9 in
  // ISOLatin1. Unescaping needs the same encoding to restore the text.
  return Send<std::string>("stringByAddingPercentEscapesUsingEncoding:", encoding);
}
std::string NSString::UnescapedURL(NSStringEncoding encoding) const {
  return Send<std::string>("stringByReplacingPercentEscapesUsingEncoding:", encoding);
}

// GNUstep's list has 4-byte entries (its NSStringEncoding is 32 bits wide),
// ended by 0.
std::vector<NSString::NSStringEncoding> NSString::AvailableStringEncodings() {
  std::vector<NSStringEncoding> encodings;
  auto entry = Cocoa::Send<const uint32_t*>(ClassRef(), "availableStringEncodings");
  // Stepping by 4 bytes matters: read as 8-byte entries, the neighbours 1 and 4 would merge into
  // 0x0000000400000001 on a little-endian machine. A null list gives an empty vector.
  for (; entry && *entry != 0; ++entry)
    encodings.push_back(NSStringEncoding(*entry));
  return encodings;
}

std::string NSString::LocalizedNameOfStringEncoding(NSStringEncoding encoding) {
  return Cocoa::Send<std::string>(ClassRef(), "localizedNameOfStringEncoding:", encoding);
}

bool NSString::CanBeConverted(NSStringEncoding encoding) const {
  return Send<bool>("canBeConvertedToEncoding:", encoding);
}
NSString::NSStringEncoding NSString::FastestEncoding() const { return Send<NSStringEncoding>("fastestEncoding"); }
NSString::NSStringEncoding NSString::SmallestEncoding() const { return Send<NSStringEncoding>("smallestEncoding"); }
// Signed and not narrowed, which is why Chars checks its range against this and not against Len.
int64_t NSString::Length() const { return Send<int64_t>("length"); }
uint32_t NSString::Len() const { return uint32_t(Send<uint64_t>("length")); }
uint32_t NSString::LenB(NSStringEncoding encoding) const {
  // Counts bytes, not units: a lone U+00E9 has Len 1 but takes 2 bytes in UTF8 and 1 in ISOLatin1.
  // Text the encoding cannot express gives 0.
  return uint32_t(Send<uint64_t>("lengthOfBytesUsingEncoding:", encoding));
}
uint32_t NSString::MaxLenB(NSStringEncoding encoding) const {
  return uint32_t(Send<uint64_t>("maximumLengthOfBytesUsingEncoding:", encoding));
}
// Equal native hashes stay equal after narrowing, so equal strings still share a value; different
// strings may collide more often.
uint32_t NSString::Hash() const { return uint32_t(Send<uint64_t>("hash")); }
bool NSString::BooleanValue() const { return Send<bool>("boolValue"); }
double NSString::DoubleValue() const { return Send<double>("doubleValue"); }
int64_t NSString::Int64Value() const { return Send<int64_t>("longLongValue"); }
int64_t NSString::IntegerValue() const { return Send<int64_t>("integerValue"); }
// Parsed at float precision and then widened, so "0.1" gives about 0.10000000149, not the value
// DoubleValue returns.
double NSString::SingleValue() const { return Send<float>("floatValue"); }
// GNUstep's reader descends into nesting until the stack overflows and reads
// an integer past 64 bits as its nearest end: the text reaches it only when
// the CF reader, which refuses both as malformed, lets it through.
id NSString::PropertyList() const {
  // Null means the text was accepted. Otherwise the answer is a string this method owns; Adopt
  // takes it over, so it is released once its text has been copied into the exception.
  const auto* fault = static_cast<const void*>(LWCFCopyPropertyListTextFault(reinterpret_cast<CFStringRef>(Id())));
  if (fault) throw fw::UnsupportedFormatException(CoreFoundation::CFStringRef::Adopt(fault).Text());
  return Send<id>("propertyList");
}

// Canonical decomposition splits U+00E9 into "e" and U+0301, so Length can grow from 1 to 2 and
// positions taken from the original no longer apply.
fw::Ref<NSString> NSString::decomposedStringWithCanonicalMapping() const {
  return fw::New<NSString>(Send<id>("decomposedStringWithCanonicalMapping"), false);
}
// Compatibility mapping also replaces presentation forms, such as the ligature U+FB01 by "fi";
// that distinction cannot be recovered by composing again.
fw::Ref<NSString> NSString::decomposedStringWithCompatibilityMapping() const {
  return fw::New<NSString>(Send<id>("decomposedStringWithCompatibilityMapping"), false);
}
fw::Ref<NSString> NSString::precomposedStringWithCanonicalMapping() const {
  return fw::New<NSString>(Send<id>("precomposedStringWithCanonicalMapping"), false);
}
fw::Ref<NSString> NSString::precomposedStringWithCompatibilityMapping() const {
  return fw::New<NSString>(Send<id>("precomposedStringWithCompatibilityMapping"), false);
}

} // namespace Cocoa
