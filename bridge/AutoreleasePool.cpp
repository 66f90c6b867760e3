/*
 * The constructor makes the native pool and the destructor hands it to ReleaseQuietly, so nested
 * scopes end innermost first.
 */
#include "bridge/AutoreleasePool.h"

#include "bridge/Messaging.h"

namespace Cocoa {

AutoreleasePool::AutoreleasePool() {
  static Class poolClass = objc_getClass("NSAutoreleasePool");
  mPool = Send<id>(Send<id>(poolClass, "alloc"), "init");
}

AutoreleasePool::~AutoreleasePool() { ReleaseQuietly(mPool); }

} // namespace Cocoa
