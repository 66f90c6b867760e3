/*
 * Ties one count on a native string to the life of a C++ object. Text becomes a new string, a copy
 * retains, a move empties its source, and the destructor releases what is left.
 */
#include "corefoundation/CFStringRef.h"

#include <utility>

#include "corefoundation/ModuleFunctions.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

// Whole, with any NUL in it: a text cut at its first NUL would name another
// file, key or symbol.
const void* NewNativeText(std::string_view text) {
  // Replacing bad bytes first keeps one stray byte from making the system refuse the whole text.
  const std::string valid = fw::ToValidUTF8(text);
  return CFStringCreateWithBytes(nullptr, reinterpret_cast<const uint8_t*>(valid.data()), CFIndex(valid.size()),
                                 kCFStringEncodingUTF8, false);
}

} // namespace

CFStringRef::CFStringRef(std::string_view text) : mRef(NewNativeText(text)) {}

CFStringRef::CFStringRef(const char* text)
    : CFStringRef(text != nullptr ? std::string_view(text)
                                  : throw fw::NilObjectException("A null C string is no text.")) {}

CFStringRef CFStringRef::Adopt(const void* ownedRef) {
  CFStringRef holder;
  // Stored without a retain: the caller's count moves in, and the caller must not release it.
  holder.mRef = ownedRef;
  return holder;
}

CFStringRef::CFStringRef(const CFStringRef& other) : mRef(other.mRef != nullptr ? CFRetain(other.mRef) : nullptr) {}

CFStringRef::CFStringRef(CFStringRef&& other) noexcept : mRef(std::exchange(other.mRef, nullptr)) {}

// The parameter is already a copy or a moved value, so after the swap it carries the old reference
// away and releases it; assigning a holder to itself works too.
CFStringRef& CFStringRef::operator=(CFStringRef other) noexcept {
  std::swap(mRef, other.mRef);
  return *this;
}

CFStringRef::~CFStringRef() {
  if (mRef != nullptr) CFRelease(mRef);
}

std::string CFStringRef::Text() const { return NotRetainedStringValue(mRef); }

} // namespace CoreFoundation
