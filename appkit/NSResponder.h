#pragma once
// Cocoa::NSResponder: the superclass of the application, window, view and
// window-controller wrappers; it adds no members of its own.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSResponder : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
