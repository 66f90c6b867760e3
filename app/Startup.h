#pragma once
// The program's start-up chain, each step run once, in this order:
// EarlyStartup (file types, application object), the framework's
// initialisation, which runs LateStartup (the main window), and the event loop.
namespace Startup {

// The body of the program; answers the process's exit status.
int Main();
void EarlyStartup();
void InitFileTypes();
void NewAppInstance();
// Closes the shared colour panel when one exists (at start-up there is
// normally none); makes none.
void CloseColorPanel();
void ApplicationAddMenuHandlers();
void LateStartup();
void MakeDefaultView();

} // namespace Startup
