#include "corefoundation/CFPreferences.h"

#include "corefoundation/CFStringRef.h"
#include "corefoundation/CarbonBundle.h"
#include "corefoundation/ExportedData.h"
#include "corefoundation/ModuleFunctions.h"
#include "corefoundation/SystemFrameworks.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

::CFStringRef Domain(const void* application) { return static_cast<::CFStringRef>(application); }

} // namespace

const void* CFPreferences::GetCurrentApplication() {
  return ExportedReference(Carbon::Bundle(), "kCFPreferencesCurrentApplication");
}

const void* CFPreferences::CurrentApplication() {
  static bool read = false;
  static const void* application = nullptr;
  if (!read) {
    read = true;
    application = GetCurrentApplication();
  }
  return application;
}

bool& CFPreferences::DirtyFlag() {
  static bool dirty = false;
  return dirty;
}

bool CFPreferences::Dirty() { return DirtyFlag(); }

// A key holding a NUL names no value: not the one of the key before the NUL.
fw::Ref<CFPropertyList> CFPreferences::Value(const std::string& key) {
  if (CurrentApplication() == nullptr || NamesNothing(key)) return nullptr;
  CFPropertyListRef value =
      CFPreferencesCopyAppValue(static_cast<::CFStringRef>(CFStringRef(key).Get()), Domain(CurrentApplication()));
  if (value == nullptr) return nullptr;
  return std::dynamic_pointer_cast<CFPropertyList>(CFType::NewObject(CFTypeRef{value}, true, Immutable));
}

void CFPreferences::SetValue(const std::string& key, const fw::Ref<CFPropertyList>& value) {
  if (CurrentApplication() == nullptr || NamesNothing(key)) return;
  CFPreferencesSetAppValue(static_cast<::CFStringRef>(CFStringRef(key).Get()), value ? value->Reference() : nullptr,
                           Domain(CurrentApplication()));
  DirtyFlag() = true;
}

fw::Variant CFPreferences::VariantValue(const std::string& key, const fw::Variant& defaultValue) {
  fw::Ref<CFPropertyList> value = Value(key);
  if (!value || value->Reference() == nullptr) return defaultValue;
  return value->VariantValue();
}

bool CFPreferences::Sync() {
  if (CurrentApplication() == nullptr) return false;
  if (!Cocoa::SoftCall<Boolean(::CFStringRef)>("CFPreferencesAppSynchronize", kCarbonFramework,
                                               Domain(CurrentApplication())))
    return false;
  DirtyFlag() = false;
  return true;
}

} // namespace CoreFoundation
