/*
 * Registers the notification wrappers once per process: the static's initialiser runs on the first
 * call, and later calls do nothing.
 */
#include "bridge/BridgeWrappers.h"

#include "bridge/NSNotification.h"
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
