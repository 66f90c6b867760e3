#pragma once
// The bridge's own wrapper classes as its wrapper factory knows them.

namespace Cocoa {

// Registers the notification and notification-centre wrappers with
// NSObjectFromNSPtr, once per process; later calls do nothing.
void RegisterBridgeWrappers();

} // namespace Cocoa
