#include "corefoundation/CFStringRef.h"

#include <utility>

#include "corefoundation/ModuleFunctions.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

CFStringRef::CFStringRef(std::string_view text)
    : mRef(CFStringCreateWithCString(nullptr, fw::ToValidUTF8(text).c_str(), kCFStringEncodingUTF8)) {}

CFStringRef::CFStringRef(const char* text)
    : CFStringRef(text != nullptr ? std::string_view(text)
                                  : throw fw::NilObjectException("A null C string is no text.")) {}

CFStringRef CFStringRef::Adopt(const void* ownedRef) {
  CFStringRef holder;
  holder.mRef = ownedRef;
  return holder;
}

CFStringRef::CFStringRef(const CFStringRef& other) : mRef(other.mRef != nullptr ? CFRetain(other.mRef) : nullptr) {}

CFStringRef::CFStringRef(CFStringRef&& other) noexcept : mRef(std::exchange(other.mRef, nullptr)) {}

CFStringRef& CFStringRef::operator=(CFStringRef other) noexcept {
  std::swap(mRef, other.mRef);
  return *this;
}

CFStringRef::~CFStringRef() {
  if (mRef != nullptr) CFRelease(mRef);
}

std::string CFStringRef::Text() const { return NotRetainedStringValue(mRef); }

} // namespace CoreFoundation
