#pragma once
// Cocoa::NSImage: a native image; its own members arrive with the images.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSImage : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
