#pragma once
// Cocoa::NSView: a native view; its own members arrive with the view wrapper.
#include "appkit/NSResponder.h"

namespace Cocoa {

class NSView : public NSResponder {
public:
  using NSResponder::NSResponder;
};

} // namespace Cocoa
