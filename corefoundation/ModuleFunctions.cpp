/*
 * Converts between the framework's values and native ones. CFTypeFromVariant picks a wrapper by
 * the variant's type, and the two string readers copy a native string out as UTF-8, differing only
 * in whether they hold a count meanwhile. CFConstant and kCFAllocatorNull read exported data
 * through a bundle looked up at each call.
 */
#include "corefoundation/ModuleFunctions.h"

#include "corefoundation/CFArray.h"
#include "corefoundation/CFBoolean.h"
#include "corefoundation/CFBundle.h"
#include "corefoundation/CFData.h"
#include "corefoundation/CFDate.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFNull.h"
#include "corefoundation/CFNumber.h"
#include "corefoundation/CFString.h"
#include "corefoundation/ExportedData.h"
#include "corefoundation/SystemFrameworks.h"
#include "framework/Dictionary.h"
#include "framework/Exceptions.h"
#include "framework/MemoryBlock.h"
#include "framework/Text.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

// Holds a count for the length of a scope.
class HeldReference {
public:
  // CFRetain returns the reference it was given and must not get null, so callers test for that
  // first.
  explicit HeldReference(const void* ref) : mRef(CFRetain(ref)) {}
  // A copy would release the same count a second time.
  HeldReference(const HeldReference&) = delete;
  HeldReference& operator=(const HeldReference&) = delete;
  ~HeldReference() { CFRelease(mRef); }

private:
  const void* mRef;
};

} // namespace

fw::Ref<CFBundle> Bundle() { return CFBundle::NewCFBundleFromID("com.apple.CoreFoundation"); }

CFStringRef CFConstant(const std::string& name) { return RequiredBundle(Bundle())->StringPointerRetained(name); }

const void* kCFAllocatorNull() { return ExportedReference(Bundle(), "kCFAllocatorNull"); }

fw::Ref<CFType> CFTypeFromVariant(const fw::Variant& value) {
  // Nil becomes a CFNull object, so the result is a real reference that a native container can
  // hold.
  if (value.IsNil()) return fw::New<CFNull>();
  if (value.IsArray()) return CFArray::CreateFromObjectsArray(value);
  switch (value.VarType()) {
  case fw::Variant::TypeInt32:
  case fw::Variant::TypeInt64:
  case fw::Variant::TypeDouble: return fw::New<CFNumber>(value);
  case fw::Variant::TypeDate: return fw::New<CFDate>(value.DateValue());
  case fw::Variant::TypeBoolean: return CFBoolean::Get(value.BooleanValue());
  case fw::Variant::TypeString: return fw::New<CFString>(value.StringValue());
  case fw::Variant::TypeObject:
    // Dictionaries and memory blocks are converted to new native objects, while a value that is
    // already a CFType comes back as the same wrapper. Other objects fall through to the
    // exception.
    if (auto dictionary = value.ObjectValue<fw::Dictionary>()) return CFDictionary::CreateFromDictionary(dictionary);
    if (auto block = value.ObjectValue<fw::MemoryBlock>()) return fw::New<CFData>(block);
    if (auto wrapper = value.ObjectValue<CFType>()) return wrapper;
    break;
  default: break;
  }
  throw fw::TypeMismatchException();
}

std::string NotRetainedStringValue(const void* ref) {
  if (ref == nullptr) return {};
  uint64_t type = CFGetTypeID(ref);
  // The cast below is unchecked, so the type is verified first; another type raises an exception
  // naming it.
  if (type != CFStringGetTypeID())
    throw fw::TypeMismatchException("CFTypeRef &h" + fw::Hex(static_cast<int64_t>(reinterpret_cast<uintptr_t>(ref))) +
                                    " has unexpected type " + CFType::TypeDescription(type) + ".");
  auto string = static_cast<::CFStringRef>(ref);
  CFIndex length = Cocoa::SoftCall<CFIndex(::CFStringRef)>("CFStringGetLength", kCarbonFramework, string);
  CFIndex size = Cocoa::SoftCall<CFIndex(CFIndex, ::CFStringEncoding)>("CFStringGetMaximumSizeForEncoding",
                                                                       kCarbonFramework, length, kCFStringEncodingUTF8);
  // An empty string ends here, as does a negative size, which the system gives when the length is
  // too great to compute.
  if (size < 1) return {};
  // The maximum size leaves out the terminating NUL, hence the extra byte: a size of 15 needs a
  // buffer of 16.
  std::string buffer(static_cast<size_t>(size) + 1, '\0');
  bool converted = Cocoa::SoftCall<Boolean(::CFStringRef, char*, CFIndex, ::CFStringEncoding)>(
      "CFStringGetCString", kCarbonFramework, string, buffer.data(), static_cast<CFIndex>(buffer.size()),
      kCFStringEncodingUTF8);
  // The buffer is sized for the worst case, so the text is taken up to its first NUL; a string
  // with a NUL inside is cut there.
  return converted ? std::string(buffer.c_str()) : std::string();
}

std::string RetainedStringValue(const void* ref) {
  if (ref == nullptr) return {};
  // Keeps the string alive during the read and lets go on every way out, an exception included, so
  // the caller's count is unchanged.
  HeldReference held(ref);
  return NotRetainedStringValue(ref);
}

} // namespace CoreFoundation
