#pragma once
// A delivered notification: its name and the object that posted it.
#include <string>

#include "bridge/NSObject.h"

namespace Cocoa {

class NSNotification : public NSObject {
public:
  using NSObject::NSObject;

  std::string Name() const { return Send<std::string>("name"); }
  // The sender; nil when posted without one. Not retained.
  id Object() const { return Send<id>("object"); }
};

} // namespace Cocoa
