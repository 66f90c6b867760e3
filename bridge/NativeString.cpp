#include "bridge/NativeString.h"

#include <unicode/utf16.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdint>

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/Structures.h"
#include "framework/Text.h"

namespace Cocoa {

namespace {
constexpr unsigned NSUTF8StringEncoding = 4;

// Every C++ text handed to a send is made a string here, so the kit's two
// calls go straight to their methods (inside the one native try), not through
// the send layer's frame, which would cost more than the string itself.
id NewUTF8String(std::string_view text) {
  detail::PrepareForSends();
  static const SEL alloc = sel_registerName("alloc");
  static const SEL init = sel_registerName("initWithBytes:length:encoding:");
  // By the runtime: a lookup of a class by its name makes a string of it.
  static const id stringClass = AsId(objc_getClass("NSString"));
  id string = nullptr;
  CallNative([&] {
    string = CallMethod<id>(CallMethod<id>(stringClass, alloc), init, static_cast<const void*>(text.data()),
                            uint64_t{text.size()}, uint64_t{NSUTF8StringEncoding});
  });
  return string;
}

} // namespace

// Text from outside (a Linux file name above all) need not be UTF-8; GNUstep
// answers nil for it, which would drop the whole text where it is sent.
id NewNativeString(std::string_view text) {
  if (id string = NewUTF8String(text)) return string;
  return NewUTF8String(fw::ToValidUTF8(text));
}

NativeString::NativeString(std::string_view text) : mString(NewNativeString(text)) {}

NativeString::~NativeString() { ReleaseQuietly(mString); }

// Through the string's length, not its C string: a text may hold a NUL. A
// lone surrogate becomes U+FFFD.
std::string StringFromNative(id string) {
  const uint64_t length = Send<uint64_t>(string, "length");
  std::u16string units(length, u'\0');
  if (length) Send<void>(string, "getCharacters:range:", units.data(), NSRange{0, int64_t(length)});
  // ICU counts in 32 bits: a longer text goes in pieces, none ending inside
  // a surrogate pair.
  constexpr size_t kPiece = size_t{1} << 28;
  std::string text;
  for (size_t from = 0; from < units.size();) {
    size_t count = std::min(kPiece, units.size() - from);
    if (from + count < units.size() && U16_IS_LEAD(units[from + count - 1])) --count;
    const size_t at = text.size();
    text.resize(at + count * 3);
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(text.data() + at, int32_t(count * 3), &written, units.data() + from, int32_t(count), 0xFFFD,
                       nullptr, &status);
    text.resize(at + size_t(written));
    from += count;
  }
  return text;
}

std::string TextOf(id value) {
  return value && Send<bool>(value, "isKindOfClass:", CachedClass<"NSString">()) ? StringFromNative(value)
                                                                                : std::string();
}

} // namespace Cocoa
