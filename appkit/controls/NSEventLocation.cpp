// The event's location in a hosted control: defined here, beside the control
// host, so that the kit's event class does not depend on the controls.
#include "appkit/NSEvent.h"
#include "appkit/controls/NSControl.h"
#include "framework/Exceptions.h"

namespace Cocoa {

NSPoint NSEvent::LocationLocalToNSView(const fw::Ref<NSControl>& control, bool flip) const {
  if (!control) throw fw::NilObjectException("No control to convert the event's location into");
  return LocationLocalToNSView(control->Id(), flip ? fw::Ref<fw::Control>(control) : nullptr);
}

} // namespace Cocoa
