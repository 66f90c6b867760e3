#include "settings/KyrSmartPreferences.h"

#include "bridge/ConversionGuard.h"
#include "corefoundation/CFArray.h"
#include "corefoundation/CFBoolean.h"
#include "corefoundation/CFDate.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFNumber.h"
#include "corefoundation/CFPreferences.h"
#include "corefoundation/CFString.h"
#include "framework/Date.h"
#include "framework/Exceptions.h"
#include "settings/XMLDictionary.h"

using CoreFoundation::CFPreferences;
using CoreFoundation::CFType;

namespace {

// File mode's test for a changed value: the same kind and the same value,
// texts compared letter for letter (the framework's own comparison ignores
// case, which would keep "abc" when "ABC" is written).
bool SameValue(const fw::Variant& stored, const fw::Variant& value) {
  if (stored.VarType() != value.VarType()) return false;
  if (stored.VarType() == fw::Variant::TypeString) return stored.StringValue() == value.StringValue();
  return stored == value;
}

// The kinds of array elements the domain can hold.
bool IsStorableElementType(fw::Variant::Type type) {
  switch (type) {
  case fw::Variant::TypeInt32:
  case fw::Variant::TypeInt64:
  case fw::Variant::TypeDouble:
  case fw::Variant::TypeDate:
  case fw::Variant::TypeString:
  case fw::Variant::TypeObject:
  case fw::Variant::TypeBoolean: return true;
  default: return false;
  }
}

// GNUstep writes a NUL of a text raw into the domain's file, which no XML
// reader reads then, and reads the text back cut there: the domain holds
// no text with one.
fw::Ref<CoreFoundation::CFString> NativeText(const std::string& text) {
  if (text.find('\0') != std::string::npos) throw fw::UnsupportedFormatException();
  return fw::New<CoreFoundation::CFString>(text);
}

// Raises for what the domain cannot hold; an array of such elements too,
// rather than storing it empty. A collection that holds itself, or nests
// deeper than a property list may, is refused before the recursion goes on.
fw::Ref<CFType> NativeValue(const fw::Variant& value) {
  if (value.IsArray()) {
    if (!IsStorableElementType(value.ArrayElementType())) throw fw::UnsupportedFormatException();
    const auto& elements = value.ArrayValue();
    Cocoa::ConversionGuard open(&elements);
    auto array = fw::New<CoreFoundation::CFMutableArray>(int64_t(elements.size()));
    for (const auto& element : elements) array->Append(NativeValue(element));
    return array;
  }
  switch (value.VarType()) {
  case fw::Variant::TypeBoolean: return CoreFoundation::CFBoolean::Get(value.BooleanValue());
  case fw::Variant::TypeInt32:
  case fw::Variant::TypeInt64: return fw::New<CoreFoundation::CFNumber>(fw::Variant(value.Int64Value()));
  case fw::Variant::TypeDouble: return fw::New<CoreFoundation::CFNumber>(value);
  case fw::Variant::TypeString: return NativeText(value.StringValue());
  case fw::Variant::TypeDate: return CoreFoundation::CFDate::FromDate(value.DateValue());
  case fw::Variant::TypeObject:
    if (auto dictionary = value.ObjectValue<fw::Dictionary>()) {
      Cocoa::ConversionGuard open(dictionary.get());
      auto native = fw::New<CoreFoundation::CFMutableDictionary>();
      for (const auto& key : dictionary->Keys()) {
        const std::string keyText = key.StringValue();
        native->SetValue(NativeText(keyText), NativeValue(dictionary->Value(keyText)));
      }
      return native;
    }
    if (auto wrapper = value.ObjectValue<CFType>()) return wrapper;
    break;
  default: break;
  }
  throw fw::UnsupportedFormatException();
}

} // namespace

KyrSmartPreferences::KyrSmartPreferences(std::string appName, bool useAppSupportFolder)
    : mAppName(std::move(appName)), mUseAppSupportFolder(useAppSupportFolder) {
  if (!mUseAppSupportFolder) return;
  mPrefsDict = fw::New<fw::Dictionary>();
  SyncPrefsFile();
}

KyrSmartPreferences::~KyrSmartPreferences() {
  if (!IsDirty()) return;
  try {
    Sync(false);
  } catch (const fw::RuntimeException&) {
    // A destructor cannot raise; the changes stay pending in the domain.
  }
}

bool KyrSmartPreferences::IsDirty() const { return mUseAppSupportFolder ? mIsDirty : CFPreferences::Dirty(); }

void KyrSmartPreferences::Remove(const std::string& key) {
  if (!mUseAppSupportFolder) {
    CFPreferences::SetValue(key, nullptr);
    return;
  }
  if (!mPrefsDict->HasKey(key)) return;
  mPrefsDict->Remove(key);
  mIsDirty = true;
}

void KyrSmartPreferences::Sync(bool force) {
  if (!force && !IsDirty()) return;
  if (mUseAppSupportFolder) SyncPrefsFile();
  else CFPreferences::Sync(); // a failure leaves the domain dirty for the next try
}

void KyrSmartPreferences::SetValue(const std::string& key, const fw::Variant& value) {
  if (!mUseAppSupportFolder) {
    SetSystemValue(key, value);
    return;
  }
  if (mPrefsDict->HasKey(key) && SameValue(mPrefsDict->Value(key), value)) return;
  mPrefsDict->SetValue(key, value);
  mIsDirty = true;
}

fw::Variant KyrSmartPreferences::Value(const std::string& key, const fw::Variant& defaultValue) {
  if (!mUseAppSupportFolder) return CFPreferences::VariantValue(key, defaultValue);
  return mPrefsDict->Lookup(key, defaultValue);
}

fw::Variant KyrSmartPreferences::ValueOfKind(const std::string& key, const fw::Variant& defaultValue) {
  const fw::Variant stored = Value(key, defaultValue);
  return defaultValue.IsNil() || IsOfKind(stored, defaultValue) ? stored : defaultValue;
}

bool KyrSmartPreferences::IsOfKind(const fw::Variant& value, const fw::Variant& like) {
  const auto kind = [](const fw::Variant& v) -> int32_t {
    if (v.IsArray()) return fw::Variant::TypeArray;
    return v.IsNumeric() || v.VarType() == fw::Variant::TypeBoolean ? int32_t(fw::Variant::TypeDouble) : v.VarType();
  };
  // A Boolean is read by converting what is stored, so a text ("True", "1")
  // stored by hand counts as one, as it always did.
  if (kind(like) == fw::Variant::TypeDouble && value.VarType() == fw::Variant::TypeString && !value.IsArray())
    return true;
  return kind(value) == kind(like);
}

fw::Variant KyrSmartPreferences::ValueAsArray(const std::string& key) {
  const fw::Variant stored = Value(key, {});
  if (stored.IsNil()) return fw::Variant::Array(fw::Variant::TypeObject, {});
  if (!stored.IsArray()) return {};
  return stored;
}

fw::Ref<fw::Dictionary> KyrSmartPreferences::ValueAsDict(const std::string& key) {
  const fw::Variant stored = Value(key, {});
  if (stored.IsNil()) return fw::New<fw::Dictionary>();
  return XMLDictionary::StorageDictionary(stored);
}

void KyrSmartPreferences::SetSystemValue(const std::string& key, const fw::Variant& value) {
  auto stored = std::dynamic_pointer_cast<CFType>(CFPreferences::Value(key));
  auto native = ToCFType(value);
  if (CoreFoundation::IsValid(stored) && native->Equals(stored.get())) return;
  auto propertyList = std::dynamic_pointer_cast<CoreFoundation::CFPropertyList>(native);
  if (!propertyList) throw fw::IllegalCastException("Preferences hold property-list values only.");
  // What the next start's reader would not give back is not stored.
  if (!CFPreferences::DomainMayHold(key, propertyList)) throw fw::UnsupportedFormatException();
  CFPreferences::SetValue(key, propertyList);
}

fw::Ref<CFType> KyrSmartPreferences::ToCFType(const fw::Variant& value) {
  try {
    return NativeValue(value);
  } catch (const fw::RuntimeException&) {
    // Whatever went wrong inside, the caller learns only that the value cannot be stored.
    throw fw::UnsupportedFormatException();
  }
}
