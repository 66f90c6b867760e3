#pragma once
// Cocoa::NSDate: a native date; its own members arrive with the dates and locales.
#include "bridge/NSObject.h"
#include "framework/Date.h"
#include "framework/Variant.h"

namespace Cocoa {

class NSDate : public NSObject {
public:
  using NSObject::NSObject;
  // The native date of the same moment; NilObjectException for Nil.
  explicit NSDate(const fw::Ref<fw::Date>& date);

  static Class ClassRef();
  // The moment as a framework Date (UTC); Nil for a wrapper without an object.
  fw::Variant VariantValue() override;
};

} // namespace Cocoa
