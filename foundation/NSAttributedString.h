#pragma once
// Cocoa::NSAttributedString: a native attributed string; its own members
// arrive with the text system's wrappers.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSAttributedString : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
