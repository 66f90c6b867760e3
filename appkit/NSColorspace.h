#pragma once
// Cocoa::NSColorspace: a native colour space (NSColorSpace).
#include "bridge/NSObject.h"

namespace Cocoa {

class NSColorspace : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
