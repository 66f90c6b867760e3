#pragma once
// The workspace folder's classes as the bridge's wrapper factory knows them.

namespace Cocoa {

// Registers NSWorkspace (and what it stands on), once per process.
void RegisterWorkspaceWrappers();

} // namespace Cocoa
