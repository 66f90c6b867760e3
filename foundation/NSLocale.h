#pragma once
// Cocoa::NSLocale: a native locale; its own members arrive with the dates and locales.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSLocale : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
