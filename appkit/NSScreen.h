#pragma once
// Cocoa::NSScreen: a display; its own members arrive with the workspace and screen wrappers.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSScreen : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
