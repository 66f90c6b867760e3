#pragma once
// Cocoa::NSPredicate: a native predicate, passed on by its object only.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSPredicate : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
