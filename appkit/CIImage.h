#pragma once
// Cocoa::CIImage and Cocoa::CIContext: a Core Image image and context, held
// only (the platform has no Core Image).
#include "bridge/NSObject.h"

namespace Cocoa {

class CIImage : public NSObject {
public:
  using NSObject::NSObject;
};

class CIContext : public NSObject {
public:
  using NSObject::NSObject;
};

} // namespace Cocoa
