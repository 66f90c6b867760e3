#pragma once
// Cocoa::NSPasteboard: a native pasteboard; its own members arrive with the
// pasteboard services.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSPasteboard : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
