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
void ApplicationAddMenuHandlers();
void LateStartup();
void MakeDefaultView();

} // namespace Startup
