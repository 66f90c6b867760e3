#pragma once
// Cocoa::NSText: a native text object; its own members arrive with the text system.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSText : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
