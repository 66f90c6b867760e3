#pragma once
// Cocoa::NSEnumerator: a native enumerator over an array, a dictionary's keys
// or values, or a set.
#include "bridge/NSObject.h"
#include "framework/Ref.h"

namespace Cocoa {

class NSArray;

class NSEnumerator : public NSObject {
public:
  using NSObject::NSObject;
  // The objects not yet enumerated; Nil when the native side answers nil.
  virtual fw::Ref<NSArray> AllObjects() const;
  // The next object, borrowed; nil once the enumerator is exhausted.
  virtual id NextObject() const;
};

} // namespace Cocoa
