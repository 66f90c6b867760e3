#pragma once
// Cocoa::NSDockTile: the application's dock tile; its own members arrive with the controls and alerts.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSDockTile : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
