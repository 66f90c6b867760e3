/*
 * Makes a native attributed string from plain text and optional attributes, then reads its text
 * and length back through the stored handle. Construction goes through NewAttributedString, whose
 * new reference the base class takes over as owned.
 */
#include "corefoundation/CFAttributedString.h"

#include "bridge/ConversionGuard.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFStringRef.h"
#include "corefoundation/ModuleFunctions.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

::CFAttributedStringRef NativeAttributedString(const void* ref) { return static_cast<::CFAttributedStringRef>(ref); }

CFTypeRef NewAttributedString(std::string_view text, const fw::Ref<CFDictionary>& attributes) {
  // This local holder keeps the native string alive until the create call below has returned.
  CFStringRef string(text);
  const void* nativeAttributes = IsValid(attributes) ? attributes->Handle().ref : nullptr;
  // Checked before creation, so refused attributes raise while there is still no attributed string
  // to release.
  Cocoa::RefuseEndless(static_cast<id>(const_cast<void*>(nativeAttributes)));
  return CFTypeRef{CFAttributedStringCreate(nullptr, static_cast<::CFStringRef>(string.Get()),
                                            static_cast<::CFDictionaryRef>(nativeAttributes))};
}

} // namespace

CFAttributedString::CFAttributedString(std::string_view text, const fw::Ref<CFDictionary>& attributes)
    : CFType(NewAttributedString(text, attributes), true, ClassID()) {}

uint64_t CFAttributedString::ClassID() {
  static const uint64_t id = CFAttributedStringGetTypeID();
  return id;
}

std::string CFAttributedString::GetString() const {
  // Testing the wrapper first keeps a null reference from reaching the system call.
  return *this ? RetainedStringValue(CFAttributedStringGetString(NativeAttributedString(Handle().ref))) : std::string();
}

int64_t CFAttributedString::Length() const { return *this ? CFAttributedStringGetLength(NativeAttributedString(Handle().ref)) : 0; }

} // namespace CoreFoundation
