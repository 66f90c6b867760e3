#pragma once
// Every wrapper folder's classes as the bridge's wrapper factory knows them.

namespace Cocoa {

// Runs the registration of every wrapper folder (bridge services,
// Foundation, AppKit, system services, workspace), once per process. Called
// at start-up.
void RegisterWrappers();

} // namespace Cocoa
