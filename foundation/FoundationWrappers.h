#pragma once
// The Foundation wrapper classes as the bridge's wrapper factory knows them.

namespace Cocoa {

// Registers the Foundation wrappers with NSObjectFromNSPtr, once per
// process; later calls do nothing.
// Called by this folder before each use of the factory, and by start-up and
// the folders standing on this one.
void RegisterFoundationWrappers();

} // namespace Cocoa
