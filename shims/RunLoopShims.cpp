// -[NSRunLoop getCFRunLoop]: GNUstep lacks it; our CoreFoundation run loop is
// the NSRunLoop itself.
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

void* GetCFRunLoop(id self, SEL) { return self; }

const Shim kRunLoopShims[] = {
    {"NSRunLoop", "getCFRunLoop", "^v@:", AsIMP(&GetCFRunLoop)},
};

} // namespace

std::span<const Shim> RunLoopShims() { return kRunLoopShims; }

} // namespace Cocoa::Shims
