#pragma once
// Cocoa::NSFormatter: a native formatter, the value of a control's formatter.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSFormatter : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
