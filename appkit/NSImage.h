#pragma once
// Cocoa::NSImage: a native image; its own members arrive with the colours, images and drawing.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSImage : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
