#pragma once
// The wrappers of the system services that have no GNUstep counterpart or
// need ours: media assets, speech, network service discovery and the
// directory service.

namespace Cocoa {

// Registers their wrapper classes with NSObjectFromNSPtr and our stand-ins
// for the missing frameworks, once per process; later calls do nothing.
void RegisterServiceWrappers();

} // namespace Cocoa
