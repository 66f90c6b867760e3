#pragma once
// Cocoa::NSDrawer: a native drawer of a window; it has no members of its own.
#include "appkit/NSResponder.h"

namespace Cocoa {

class NSDrawer : public NSResponder {
public:
  using NSResponder::NSResponder;
};

} // namespace Cocoa
