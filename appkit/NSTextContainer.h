#pragma once
// Cocoa::NSTextContainer: a native text container, the region text is laid
// out in; its own members arrive with the text machinery.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSTextContainer : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
