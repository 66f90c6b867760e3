#pragma once
// Cocoa::NSDocument: a native document; it has no members of its own.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSDocument : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
