#pragma once
// Cocoa::NSResponder: the superclass of the application, window, view and
// window-controller wrappers; it adds no public members of its own.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSResponder : public NSObject {
public:
  using NSObject::NSObject;

protected:
  // An action message: the receiver's own object is the sender.
  void SendAction(const char* selector) { Send<void>(selector, Id()); }
};

} // namespace Cocoa
