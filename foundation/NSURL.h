#pragma once
// Cocoa::NSURL: a native URL; its other members arrive with the workspace and URL wrappers.
#include <string>

#include "bridge/NSObject.h"

namespace Cocoa {

class NSURL : public NSObject {
public:
  using NSObject::NSObject;
  // The URL's absolute text ("absoluteString"); "" for a wrapper without an object.
  std::string StringValue() const { return Send<std::string>("absoluteString"); }
};

} // namespace Cocoa
