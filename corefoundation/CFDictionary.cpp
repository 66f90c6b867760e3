#include "corefoundation/CFDictionary.h"

#include "corefoundation/CarbonBundle.h"
#include "corefoundation/ExportedData.h"
#include "corefoundation/ModuleFunctions.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

uint64_t CFDictionary::ClassID() {
  static const uint64_t id = CFDictionaryGetTypeID();
  return id;
}

const void* CFDictionary::DefaultCallbacks(const char* name) {
  return ExportedAddress(Carbon::Bundle(), name);
}

fw::Ref<CFDictionary> CFDictionary::CreateFromDictionary(const fw::Ref<fw::Dictionary>& dictionary) {
  if (!dictionary) return nullptr;
  auto result = fw::New<CFMutableDictionary>();
  for (const auto& [key, value] : *dictionary) result->SetValue(CFTypeFromVariant(key), CFTypeFromVariant(value));
  return result;
}

int64_t CFDictionary::Count() const {
  return *this ? CFDictionaryGetCount(static_cast<::CFDictionaryRef>(Handle().ref)) : 0;
}

CFMutableDictionary::CFMutableDictionary()
    : CFDictionary(CFTypeRef{[] {
                     static const void* const keys = DefaultCallbacks("kCFTypeDictionaryKeyCallBacks");
                     static const void* const values = DefaultCallbacks("kCFTypeDictionaryValueCallBacks");
                     return CFDictionaryCreateMutable(nullptr, 0, static_cast<const CFDictionaryKeyCallBacks*>(keys),
                                                      static_cast<const CFDictionaryValueCallBacks*>(values));
                   }()},
                   true) {}

// Through Reference, so that an empty CFNull (a Nil value) is stored as the system's null.
void CFMutableDictionary::SetValue(const fw::Ref<CFType>& key, const fw::Ref<CFType>& value) {
  const void* nativeKey = key ? key->Reference() : nullptr;
  const void* nativeValue = value ? value->Reference() : nullptr;
  if (*this && nativeKey != nullptr && nativeValue != nullptr)
    CFDictionarySetValue(static_cast<::CFMutableDictionaryRef>(const_cast<void*>(Handle().ref)), nativeKey, nativeValue);
}

} // namespace CoreFoundation
