#pragma once
// Cocoa::NSURL: a native URL; its own members arrive with the workspace and URL wrappers.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSURL : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
