/*
 * Ties the two native notification class names to their wrappers; the static's initialiser makes
 * it happen once.
 */
#include "bridge/services/BridgeWrappers.h"

#include "bridge/services/NSNotification.h"
#include "bridge/WrapperRegistry.h"

namespace Cocoa {

void RegisterBridgeWrappers() {
  [[maybe_unused]] static const bool registered = [] {
    RegisterWrapper<NSNotification>("NSNotification");
    RegisterWrapper<NSNotificationCenter>("NSNotificationCenter");
    return true;
  }();
}

} // namespace Cocoa
