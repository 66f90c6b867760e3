#pragma once
// CocoaToolbar::NSToolbar: a native toolbar; its own members arrive with the
// toolbar and menus.
#include "bridge/NSObject.h"

namespace CocoaToolbar {

class NSToolbar : public Cocoa::NSObject {
public:
  using NSObject::NSObject;
};

} // namespace CocoaToolbar
