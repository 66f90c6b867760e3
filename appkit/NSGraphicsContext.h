#pragma once
// Cocoa::NSGraphicsContext: a native graphics context; its own members arrive with the drawing wrappers.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSGraphicsContext : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
