#pragma once
// Cocoa::NSPasteboardItem: one entry of a pasteboard, read and written per
// type name. Its setters take the type first, the value second (the
// pasteboard's own take the value first).
#include <string>
#include <string_view>

#include "bridge/NSObject.h"
#include "framework/Variant.h"

namespace Cocoa {

class NSArray;
class NSData;

// Nil object arguments raise NilObjectException.
class NSPasteboardItem : public NSObject {
public:
  using NSObject::NSObject;
  // A new, empty item, owned; without an object when the class is missing.
  NSPasteboardItem();

  // Always a wrapper, without an object when the native side answers nil.
  virtual fw::Ref<NSArray> Types() const;
  virtual std::string AvailableTypeFromArray(const fw::Ref<NSArray>& types) const;
  virtual fw::Ref<NSData> DataForType(std::string_view type) const;
  virtual bool SetDataForType(std::string_view type, const fw::Ref<NSData>& data);
  virtual std::string StringForType(std::string_view type) const;
  virtual bool SetStringForType(std::string_view type, std::string_view text);
  // The native object as it is, neither retained nor wrapped.
  virtual id PropertyList(std::string_view type) const;
  // A wrapper of the value's nearest registered class; Nil for none.
  virtual fw::Variant PropertyListForType(std::string_view type) const;
  virtual bool SetPropertyListForType(std::string_view type, const fw::Ref<NSObject>& propertyList);
};

} // namespace Cocoa
