#pragma once
// Cocoa::NSButtonCell: a native button cell; its own members arrive with the
// controls and alerts.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSButtonCell : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
