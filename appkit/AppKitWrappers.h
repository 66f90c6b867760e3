#pragma once
// The AppKit wrapper classes as the bridge's wrapper factory knows them.

namespace Cocoa {

// Registers the AppKit wrappers with NSObjectFromNSPtr, once per process;
// later calls do nothing. Registers the Foundation wrappers first.
void RegisterAppKitWrappers();

} // namespace Cocoa
