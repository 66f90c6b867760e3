/*
 * Wraps Core Foundation arrays, immutable and mutable, and converts them to and from wrapper
 * vectors, string vectors, variants and property lists. Native arrays are created with the
 * standard CFType callbacks, so they retain their elements and the wrappers used to fill them may
 * go away afterwards. Reading an empty wrapper gives an empty result, while a bad index on a real
 * array throws. Conversions from variants append element by element to a mutable array, and nested
 * containers convert recursively under a guard.
 */
#include "corefoundation/CFArray.h"

#include "corefoundation/CFBoolean.h"
#include "corefoundation/CFDate.h"
#include "corefoundation/CFNumber.h"
#include "corefoundation/CFString.h"
#include "corefoundation/ExportedData.h"
#include "corefoundation/ModuleFunctions.h"
#include "bridge/ConversionGuard.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

::CFArrayRef NativeArray(const void* ref) { return static_cast<::CFArrayRef>(ref); }
::CFMutableArrayRef NativeMutableArray(const void* ref) { return static_cast<::CFMutableArrayRef>(const_cast<void*>(ref)); }

// The wrapper of one element of a variant array of the given element type; Nil for a type we do not convert.
fw::Ref<CFType> ElementWrapper(fw::Variant::Type elementType, const fw::Variant& element) {
  // Chosen by the array's declared element type, not by each element's own. Both integer widths go
  // through Int64, so an Int32 5 becomes the same CFNumber as an Int64 5.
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

uint64_t StringTypeID() {
  static const uint64_t id = CFStringGetTypeID();
  return id;
}

} // namespace

// CFArrayCreate returns a reference the caller owns, so the base class is told to take it over
// without another retain.
CFArray::CFArray(const std::vector<fw::Ref<CFType>>& values) : CFType(NewArray(values), true, ClassID()) {}

CFArray::CFArray(const std::vector<std::string>& values)
    : CFArray([&] {
        // This temporary vector lives until the delegated constructor is done, by which time the
        // native array holds its own references to the strings.
        std::vector<fw::Ref<CFType>> strings;
        for (const std::string& value : values) strings.push_back(fw::New<CFString>(value));
        return strings;
      }()) {}

CFTypeRef CFArray::NewArray(const std::vector<fw::Ref<CFType>>& values) {
  // These are borrowed pointers, kept alive by values until CFArrayCreate has copied and retained
  // them.
  std::vector<const void*> references = GetValuesAsCArray(values);
  return CFTypeRef{CFArrayCreate(nullptr, references.data(), static_cast<CFIndex>(references.size()),
                                 static_cast<const CFArrayCallBacks*>(DefaultCallbacks()))};
}

uint64_t CFArray::ClassID() {
  static const uint64_t id = CFArrayGetTypeID();
  return id;
}

// Reads the address of the exported callback table once. The table is what makes an array retain
// and release its elements; with null callbacks it would store bare pointers.
const void* CFArray::DefaultCallbacks() {
  static const void* const callbacks = ExportedAddress(Bundle(), "kCFTypeArrayCallBacks");
  return callbacks;
}

std::vector<const void*> CFArray::GetValuesAsCArray(const std::vector<fw::Ref<CFType>>& values) {
  std::vector<const void*> references;
  references.reserve(values.size());
  for (const fw::Ref<CFType>& value : values) {
    const void* reference = ReferenceOf(value);
    // The retain callback cannot take null, so one Nil element rejects the whole list before a
    // native array exists.
    if (reference == nullptr) throw fw::NilObjectException();
    references.push_back(reference);
  }
  return references;
}

// Anything but an array gives an empty result, not an exception. Elements that cannot be converted
// are left out, so later ones move up: if the second of three fails, the third ends at index 1.
fw::Ref<CFArray> CFArray::CreateFromObjectsArray(const fw::Variant& array) {
  auto result = fw::New<CFMutableArray>(0);
  if (!array.IsArray()) return result;
  fw::Variant::Type elementType = array.ArrayElementType();
  const std::vector<fw::Variant>& elements = array.ArrayValue();
  // An array can contain itself through its object elements, so the guard has to span the whole
  // loop with its nested conversions.
  Cocoa::ConversionGuard guard(&elements);
  for (const fw::Variant& element : elements)
    if (auto wrapper = ElementWrapper(elementType, element)) result->Append(wrapper);
  return result;
}

fw::Ref<CFArray> CFArray::CreateFromPListFile(const fw::Ref<fw::FolderItem>& file) {
  // A property list whose root is not an array fails the cast and gives Nil; the CFMutableArray
  // version throws instead.
  return std::dynamic_pointer_cast<CFArray>(CFType::CreateFromPListFile(file, Immutable));
}

fw::Ref<CFArray> CFArray::CreateFromPListString(std::string_view text) {
  return std::dynamic_pointer_cast<CFArray>(CFType::CreateFromPListString(text, Immutable));
}

int64_t CFArray::Count() const { return *this ? CFArrayGetCount(NativeArray(Handle().ref)) : 0; }

// Returns a borrowed pointer, good only while the array holds the element. An empty wrapper gives
// null for any index, since that test comes before the bounds check.
const void* CFArray::Value(int64_t index) const {
  if (!*this) return nullptr;
  if (index < 0 || index >= Count()) throw fw::OutOfBoundsException();
  return CFArrayGetValueAtIndex(NativeArray(Handle().ref), index);
}

fw::Ref<CFType> CFArray::CFValue(int64_t index) const {
  // False marks the pointer as borrowed, so the new wrapper retains it and can outlive the array.
  return NewObject(CFTypeRef{Value(index)}, false, Immutable);
}

CFStringRef CFArray::CFStringRefValue(int64_t index) const {
  const void* value = Value(index);
  // CFGetTypeID must not be called with null, which is what Value() returns for an empty wrapper.
  if (value == nullptr) return {};
  uint64_t type = CFGetTypeID(value);
  if (type != StringTypeID())
    throw fw::TypeMismatchException("Value &h" + fw::Hex(static_cast<int64_t>(reinterpret_cast<uintptr_t>(value))) +
                                    " at index " + fw::Str(index) + " has unexpected type " +
                                    TypeDescription(type) + ".");
  // Adopt takes over a reference, and the array's own is not ours to give, so one is added first.
  return CFStringRef::Adopt(CFRetain(value));
}

std::vector<std::string> CFArray::StringValuesOf(const void* array) {
  // Wraps the array as borrowed for the length of this call; the caller's reference is left as it
  // was.
  return CFArray(CFTypeRef{array}, false).StringValues();
}

// All or nothing: a single element that is not a string throws, and the strings gathered so far
// are dropped.
std::vector<std::string> CFArray::StringValues() const {
  const int64_t count = Count();
  std::vector<std::string> strings;
  // Also covers an empty wrapper, whose null reference must not reach CFArrayGetValues.
  if (count == 0) return strings;
  std::vector<const void*> values(static_cast<size_t>(count));
  CFArrayGetValues(NativeArray(Handle().ref), ::CFRangeMake(0, count), values.data());
  for (const void* value : values) {
    if (CFGetTypeID(value) != StringTypeID()) throw fw::TypeMismatchException("At least one value is not a string");
    strings.push_back(RetainedStringValue(value));
  }
  return strings;
}

// The copy is immutable, even when made from a mutable array, and shallow: both arrays hold the
// same elements.
fw::Ref<CFArray> CFArray::Clone() const {
  if (!*this) return fw::New<CFArray>(CFTypeRef{}, true);
  return fw::New<CFArray>(CFTypeRef{CFArrayCreateCopy(nullptr, NativeArray(Handle().ref))}, true);
}

fw::Variant CFArray::VariantValue() const {
  std::vector<fw::Variant> values;
  if (*this) {
    // Guards the native reference, not this wrapper: CFValue() can make a new wrapper each time,
    // so only the native address would recur in a cycle.
    Cocoa::ConversionGuard guard(Handle().ref);
    for (int64_t i = 0; i < Count(); ++i) values.push_back(CFValue(i)->VariantValue());
  }
  return fw::Variant::Array(fw::Variant::TypeObject, std::move(values));
}

CFMutableArray::CFMutableArray(int64_t capacity)
    : CFArray(CFTypeRef{CFArrayCreateMutable(nullptr, capacity, static_cast<const CFArrayCallBacks*>(DefaultCallbacks()))},
              true) {}

// Stricter than CreateFromObjectsArray: a variant that is no array throws. Elements whose wrapper
// has no reference are still skipped by Append.
fw::Ref<CFMutableArray> CFMutableArray::FromVariants(const fw::Variant& array) {
  auto result = fw::New<CFMutableArray>(0);
  if (!array.IsArray()) throw fw::NilObjectException();
  const std::vector<fw::Variant>& elements = array.ArrayValue();
  Cocoa::ConversionGuard guard(&elements);
  for (const fw::Variant& element : elements) result->Append(CFTypeFromVariant(element));
  return result;
}

// Takes the parsed list through variants and back into a newly created array. A Nil list or a root
// other than a mutable array throws.
fw::Ref<CFMutableArray> CFMutableArray::Rebuilt(const fw::Ref<CFPropertyList>& propertyList) {
  auto parsed = std::dynamic_pointer_cast<CFMutableArray>(propertyList);
  if (!parsed) throw fw::NilObjectException();
  return FromVariants(parsed->VariantValue());
}

fw::Ref<CFMutableArray> CFMutableArray::CreateFromPListFile(const fw::Ref<fw::FolderItem>& file) {
  // Asks for mutable containers because the cast in Rebuilt accepts nothing but a CFMutableArray.
  return Rebuilt(CFType::CreateFromPListFile(file, MutableContainersAndLeaves));
}

fw::Ref<CFMutableArray> CFMutableArray::CreateFromPListString(std::string_view text) {
  return Rebuilt(CFType::CreateFromPListString(text, MutableContainersAndLeaves));
}

void CFMutableArray::Append(const fw::Ref<CFType>& value) {
  // With no array or no value this does nothing and reports nothing, so callers that must know
  // have to compare Count().
  if (*this && ReferenceOf(value) != nullptr) CFArrayAppendValue(NativeMutableArray(MutableReference()), ReferenceOf(value));
}

void CFMutableArray::SetValue(int64_t index, const fw::Ref<CFType>& value) {
  // CFArraySetValueAtIndex would append at index == Count(), which is refused here. An empty
  // wrapper has a count of 0, so every index throws. A Nil value at a valid index leaves the old
  // element in place.
  if (index < 0 || index >= Count()) throw fw::OutOfBoundsException();
  if (*this && ReferenceOf(value) != nullptr)
    CFArraySetValueAtIndex(NativeMutableArray(MutableReference()), index, ReferenceOf(value));
}

} // namespace CoreFoundation
