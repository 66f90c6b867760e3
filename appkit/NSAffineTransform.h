#pragma once
// Cocoa::NSAffineTransform: a native affine transform; its own members arrive
// with the drawing wrappers.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSAffineTransform : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
