#pragma once
// Cocoa::NSCharacterSet: a native character set; its own members arrive with the text system.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSCharacterSet : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
