#include "corefoundation/CFArray.h"

#include "corefoundation/CFBoolean.h"
#include "corefoundation/CFDate.h"
#include "corefoundation/CFNumber.h"
#include "corefoundation/CFString.h"
#include "corefoundation/ExportedData.h"
#include "corefoundation/ModuleFunctions.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

::CFArrayRef Native(const void* ref) { return static_cast<::CFArrayRef>(ref); }

// The wrapper of one element of a variant array of the given element type; Nil for a type we do not convert.
fw::Ref<CFType> ElementWrapper(fw::Variant::Type elementType, const fw::Variant& element) {
  switch (elementType) {
  case fw::Variant::TypeInt32:
  case fw::Variant::TypeInt64: return fw::New<CFNumber>(fw::Variant(element.Int64Value()));
  case fw::Variant::TypeDouble: return fw::New<CFNumber>(fw::Variant(element.DoubleValue()));
  case fw::Variant::TypeDate: return fw::New<CFDate>(element.DateValue());
  case fw::Variant::TypeString: return fw::New<CFString>(element.StringValue());
  case fw::Variant::TypeObject: return CFTypeFromVariant(element);
  case fw::Variant::TypeBoolean: return CFBoolean::Get(element.BooleanValue());
  default: return nullptr;
  }
}

} // namespace

uint64_t CFArray::ClassID() {
  static const uint64_t id = CFArrayGetTypeID();
  return id;
}

const void* CFArray::DefaultCallbacks() {
  static const void* const callbacks = ExportedAddress(Bundle(), "kCFTypeArrayCallBacks");
  return callbacks;
}

fw::Ref<CFArray> CFArray::CreateFromObjectsArray(const fw::Variant& array) {
  auto result = fw::New<CFMutableArray>(0);
  if (!array.IsArray()) return result;
  fw::Variant::Type elementType = array.ArrayElementType();
  for (const fw::Variant& element : array.ArrayValue())
    if (auto wrapper = ElementWrapper(elementType, element)) result->Append(wrapper);
  return result;
}

int64_t CFArray::Count() const { return *this ? CFArrayGetCount(Native(Handle().ref)) : 0; }

const void* CFArray::Value(int64_t index) const {
  return *this ? CFArrayGetValueAtIndex(Native(Handle().ref), index) : nullptr;
}

CFMutableArray::CFMutableArray(int64_t capacity)
    : CFArray(CFTypeRef{CFArrayCreateMutable(nullptr, capacity, static_cast<const CFArrayCallBacks*>(DefaultCallbacks()))},
              true) {}

void CFMutableArray::Append(const fw::Ref<CFType>& value) {
  if (*this && IsValid(value))
    CFArrayAppendValue(static_cast<::CFMutableArrayRef>(const_cast<void*>(Handle().ref)), value->Handle().ref);
}

} // namespace CoreFoundation
