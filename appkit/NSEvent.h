#pragma once
// Cocoa::NSEvent: a native event; its own members arrive with the controls and alerts.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSEvent : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
