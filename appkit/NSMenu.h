#pragma once
// Cocoa::NSMenu: a native menu; its own members arrive with the toolbar and menus.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSMenu : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
