#pragma once
// Cocoa::NSRunningApplication: a running application; its own members arrive
// with the workspace and process wrappers.
#include <cstdint>

#include "bridge/NSObject.h"

namespace Cocoa {

class NSRunningApplication : public NSObject {
public:
  enum class NSApplicationActivationPolicy : int64_t { Regular = 0, Accessory = 1, Prohibited = 2 };

  using NSObject::NSObject;
};

} // namespace Cocoa
