/*
 * Turns framework text into native strings and back, and compares, searches and edits them. The
 * constructors make a native string and hand its count to the CFType base, which checks the type
 * and releases it at the end. A text argument becomes a temporary native string that lives for one
 * call. Searches and edits test for an empty wrapper first, so no null string of their own reaches
 * the system; edits then take their reference through MutableRef, which raises for an immutable
 * object. Some system functions are called by name through Cocoa::SoftCall, the others directly.
 */
#include "corefoundation/CFString.h"

#include <vector>

#include "corefoundation/CFArray.h"
#include "corefoundation/ModuleFunctions.h"
#include "corefoundation/SystemFrameworks.h"
#include "framework/Text.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

::CFStringEncoding EncodingCode(fw::TextEncoding encoding) {
  switch (encoding) {
  case fw::TextEncoding::UTF8: return kCFStringEncodingUTF8;
  case fw::TextEncoding::ASCII: return kCFStringEncodingASCII;
  case fw::TextEncoding::ISOLatin1: return kCFStringEncodingISOLatin1;
  case fw::TextEncoding::WindowsLatin1: return kCFStringEncodingWindowsLatin1;
  case fw::TextEncoding::MacRoman: return kCFStringEncodingMacRoman;
  case fw::TextEncoding::UTF16: return kCFStringEncodingUnicode;
  }
  // An enum variable can hold a value outside the cases above; such a value is treated as UTF-8.
  return kCFStringEncodingUTF8;
}

::CFStringRef NativeString(const void* ref) { return static_cast<::CFStringRef>(ref); }
::CFRange NativeRange(CFRange range) { return ::CFRange{range.location, range.length}; }

// A native string of the text's bytes up to the first zero byte, except in
// UTF-16, where zero bytes are half of most characters: there it is all the
// bytes. Our own text is UTF-8 but may hold bytes from outside (a file name)
// that are not; those become U+FFFD rather than an empty string.
::CFStringRef NewNativeString(std::string_view text, fw::TextEncoding encoding) {
  // In little-endian UTF-16 an "A" is the bytes 41 00, so a C string would end after its first
  // byte. The last argument, false, says that no byte order mark is to be looked for.
  if (encoding == fw::TextEncoding::UTF16)
    return CFStringCreateWithBytes(nullptr, reinterpret_cast<const uint8_t*>(text.data()), CFIndex(text.size()),
                                   kCFStringEncodingUnicode, false);
  // A string_view need not end in a zero byte, so both branches make a std::string for c_str().
  // That temporary lives until the call has returned.
  return CFStringCreateWithCString(
      nullptr, (encoding == fw::TextEncoding::UTF8 ? fw::ToValidUTF8(text) : std::string(text)).c_str(),
      EncodingCode(encoding));
}

} // namespace

// The Create call's count passes to the wrapper (owned is true). If the system refuses the bytes,
// null goes through the type check and leaves an empty wrapper.
CFString::CFString(std::string_view text, fw::TextEncoding encoding)
    : CFType(CFTypeRef{NewNativeString(text, encoding)}, true, ClassID()) {}

uint64_t CFString::ClassID() {
  static const uint64_t id = CFStringGetTypeID();
  return id;
}

std::string CFString::StringValue() const { return NotRetainedStringValue(Handle().ref); }

// Units, not characters: a character outside the basic plane, such as an emoji, counts 2.
int64_t CFString::Length() const { return *this ? CFStringGetLength(NativeString(Handle().ref)) : 0; }

int64_t CFString::Compare(const CFString* other) const {
  if (!*this || !IsValid(other)) return CFType::Compare(other);
  return CFStringCompare(NativeString(Handle().ref), NativeString(other->Handle().ref), kCFCompareCaseInsensitive);
}

int64_t CFString::Compare(std::string_view other) const {
  // An empty wrapper sorts before all text: against "" the answer is 0, against "a" it is -1.
  if (!*this) return other.empty() ? 0 : -1;
  // In this namespace a bare CFStringRef is the owning holder, and ::CFStringRef is the system's
  // pointer. The holder must stay a named local so that the string outlives the comparison.
  CFStringRef native(other);
  return CFStringCompare(NativeString(Handle().ref), NativeString(native.Get()), kCFCompareCaseInsensitive);
}

int64_t CFString::StringCompareWithOptions(const CFStringRef& other, int64_t flags) const {
  if (!*this) return 0;
  return CFStringCompareWithOptions(NativeString(Handle().ref), NativeString(other.Get()), ::CFRangeMake(0, Length()),
                                    static_cast<CFOptionFlags>(flags));
}

CFRange CFString::SearchRange(CFRange range) const {
  // Only the exact pair (0, 0) stands for the whole string: for a length of 5 it becomes (0, 5),
  // while (3, 0) stays an empty range at 3.
  return range == CFRange{} ? CFRange{0, Length()} : range;
}

CFRange CFString::StringFindWithOptions(const CFStringRef& find, int64_t flags, CFRange range) const {
  if (!*this) return {};
  ::CFRange found{};
  // The signature is spelled out by hand, and the compiler cannot check it against a function
  // found by name; it must match the system's declaration exactly.
  bool matched = Cocoa::SoftCall<Boolean(::CFStringRef, ::CFStringRef, ::CFRange, CFOptionFlags, ::CFRange*)>(
      "CFStringFindWithOptions", kCarbonFramework, NativeString(Handle().ref), NativeString(find.Get()), NativeRange(SearchRange(range)),
      static_cast<CFOptionFlags>(flags), &found);
  // A match at the very start is still told from no match by its length: "ab" in "abc" gives (0,
  // 2).
  return matched ? CFRange{found.location, found.length} : CFRange{};
}

fw::Ref<CFArray> CFString::CreateArrayWithFindResults(const CFStringRef& find, int64_t flags, CFRange range) const {
  if (!*this) return nullptr;
  ::CFArrayRef matches =
      Cocoa::SoftCall<::CFArrayRef(CFAllocatorRef, ::CFStringRef, ::CFStringRef, ::CFRange, CFOptionFlags)>(
          "CFStringCreateArrayWithFindResults", kCarbonFramework, nullptr, NativeString(Handle().ref), NativeString(find.Get()),
          NativeRange(SearchRange(range)), static_cast<CFOptionFlags>(flags));
  // The array comes from a Create function, so the wrapper takes over its count without another
  // retain.
  return matches != nullptr ? fw::New<CFArray>(CFTypeRef{matches}, true) : nullptr;
}

namespace {

CFTypeRef MutableCopyOf(std::string_view text) {
  CFStringRef native(text);
  // The copy has a count of its own and outlives the temporary, which is released on return. The 0
  // sets no limit on its length, and the null test keeps a failed conversion from being copied.
  return CFTypeRef{native.Get() != nullptr ? CFStringCreateMutableCopy(nullptr, 0, NativeString(native.Get())) : nullptr};
}

} // namespace

CFMutableString::CFMutableString(std::string_view text) : CFString(MutableCopyOf(text), true) {}

CFMutableString::CFMutableString(int64_t capacity) : CFString(CFTypeRef{CFStringCreateMutable(nullptr, capacity)}, true) {}

void CFMutableString::Append(std::string_view text) {
  // MutableRef answers null for an empty wrapper without raising, so each edit needs this test to
  // keep null from the system.
  if (!*this) return;
  CFStringRef native(text);
  CFStringAppend(static_cast<::CFMutableStringRef>(MutableRef()), NativeString(native.Get()));
}

void CFMutableString::InsertString(const CFStringRef& text, int64_t index) {
  if (!*this) return;
  // The index must lie between 0 and Length(), and Length() itself appends.
  Cocoa::SoftCall<void(::CFMutableStringRef, CFIndex, ::CFStringRef)>(
      "CFStringInsert", kCarbonFramework, static_cast<::CFMutableStringRef>(MutableRef()), index, NativeString(text.Get()));
}

void CFMutableString::NormalizeUnicode(std::string_view form) {
  // The order is that of the system's normalization form codes, since the position found is passed
  // on as the code: "NFC" is at 2. Reordering the list would silently pick other forms.
  static const std::vector<std::string> forms{"NFD", "NFKD", "NFC", "NFKC"};
  int64_t index = fw::IndexOf(forms, form);
  if (*this && index >= 0) CFStringNormalize(static_cast<::CFMutableStringRef>(MutableRef()), index);
}

void CFMutableString::ToLowercase() {
  // Borrowed from a Get function, so not released. The system locale does not follow the user's
  // settings, so the result does not change with, say, Turkish rules for i.
  CFLocaleRef locale = CFLocaleGetSystem();
  if (*this && locale != nullptr) CFStringLowercase(static_cast<::CFMutableStringRef>(MutableRef()), locale);
}

void CFMutableString::ToUppercase() {
  CFLocaleRef locale = CFLocaleGetSystem();
  if (*this && locale != nullptr) CFStringUppercase(static_cast<::CFMutableStringRef>(MutableRef()), locale);
}

void CFMutableString::TrimString(const CFStringRef& text) {
  if (!*this) return;
  // The text is matched as a whole, not as a set of characters: trimming "ab" from "bacab" leaves
  // "bac".
  Cocoa::SoftCall<void(::CFMutableStringRef, ::CFStringRef)>(
      "CFStringTrim", kCarbonFramework, static_cast<::CFMutableStringRef>(MutableRef()), NativeString(text.Get()));
}

void CFMutableString::TrimWhitespace() {
  if (!*this) return;
  Cocoa::SoftCall<void(::CFMutableStringRef)>("CFStringTrimWhitespace", kCarbonFramework,
                                              static_cast<::CFMutableStringRef>(MutableRef()));
}

} // namespace CoreFoundation
