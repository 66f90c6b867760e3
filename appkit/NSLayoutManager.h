#pragma once
// Cocoa::NSLayoutManager: a native layout manager, which lays text out into
// containers; its own members arrive with the text machinery.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSLayoutManager : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
