#pragma once
// Cocoa::NSWindow: a native window; its own members arrive with the window wrappers.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSWindow : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
