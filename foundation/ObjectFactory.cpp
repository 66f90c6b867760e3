/*
 * Turns a framework value into a wrapped native object by branching on the Variant's type. Scalars
 * are boxed directly, while arrays and dictionaries are handed to the collection wrappers, which
 * convert their contents. Two outcomes must be kept apart by callers: an object of an unsupported
 * class comes back as Nil, whereas an unsupported kind of value raises.
 */
#include "foundation/ObjectFactory.h"

#include <string_view>

#include "bridge/ClassLookup.h"
#include "bridge/WrapperRegistry.h"
#include "foundation/ColorComponents.h"
#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "foundation/NSDate.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "framework/Dictionary.h"
#include "framework/Exceptions.h"
#include "framework/MemoryBlock.h"

namespace Cocoa {

namespace {

// The colour as a native calibrated RGB colour; the class exists only when
// the GUI library is loaded.
fw::Ref<NSObject> NativeColor(const fw::Color& color) {
  const ColorComponents c = ComponentsOfColor(color);
  id native = Cocoa::Send<id>(CachedClass<"NSColor">(), "colorWithCalibratedRed:green:blue:alpha:",
                              c.Red, c.Green, c.Blue, c.Alpha);
  // A nil answer is raised as a type mismatch, so the caller does not receive a wrapper without a
  // colour in it.
  if (!native) throw fw::TypeMismatchException();
  return NSObjectFromNSPtr(native, false, false);
}

} // namespace

fw::Ref<NSObject> NSObjectFromVariant(const fw::Variant& v) {
  // Arrays are taken out before the switch, which has no case for them and would raise.
  if (v.IsArray()) return NSArray::CreateFromObjectsArray(v);
  switch (v.VarType()) {
  case fw::Variant::TypeNil:
    return fw::New<NSNull>();
  case fw::Variant::TypeInt32:
  case fw::Variant::TypeInt64:
    // Both integer widths go through Int64Value, so a 32-bit value is boxed as a 64-bit number.
    return fw::New<NSNumber>(v.Int64Value());
  case fw::Variant::TypeDouble:
    return fw::New<NSNumber>(v.DoubleValue());
  case fw::Variant::TypeBoolean:
    return fw::New<NSNumber>(v.BooleanValue());
  case fw::Variant::TypeDate:
    return fw::New<NSDate>(v.DateValue());
  case fw::Variant::TypeString:
    return fw::New<NSString>(std::string_view(v.StringValue()));
  case fw::Variant::TypeColor:
    return NativeColor(v.ColorValue());
  case fw::Variant::TypeObject: {
    fw::Ref<fw::Object> object = v.ObjectValue();
    // A value that is already a native wrapper is returned itself, sharing the same object rather
    // than a converted copy.
    if (auto wrapper = std::dynamic_pointer_cast<NSObject>(object)) return wrapper;
    if (auto dictionary = std::dynamic_pointer_cast<fw::Dictionary>(object))
      return NSDictionary::CreateFromDictionary(dictionary);
    if (auto block = std::dynamic_pointer_cast<fw::MemoryBlock>(object)) return fw::New<NSData>(block, 0);
    return nullptr;
  }
  default:
    throw fw::TypeMismatchException();
  }
}

} // namespace Cocoa
