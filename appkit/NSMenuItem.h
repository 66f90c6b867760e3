#pragma once
// Cocoa::NSMenuItem: a native menu item; its own members arrive with the toolbar and menus.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSMenuItem : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
