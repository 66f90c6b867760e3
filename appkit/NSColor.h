#pragma once
// Cocoa::NSColor: a native colour.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSColor : public NSObject {
public:
  using NSObject::NSObject;

  // The same colour with another alpha, unclamped; Nil when the native side
  // answers nil.
  fw::Ref<NSColor> ColorWithAlpha(double alpha) const;
};

} // namespace Cocoa
