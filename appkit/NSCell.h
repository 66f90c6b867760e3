#pragma once
// Cocoa::NSCell: a native control cell, handed to the cell operations of the
// native controls.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSCell : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
