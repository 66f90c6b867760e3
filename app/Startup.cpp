#include "app/Startup.h"

#include "app/App.h"
#include "app/wndMain.h"
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "foundation/workspace/Wrappers.h"
#include "bridge/UnhandledException.h"
#include "darerezodu/FileTypeMisc.h"
#include "foundation/workspace/WorkspaceWrappers.h"
#include "framework/System.h"
#include "settings/wndPreferences.h"
#include "shell/FileTypeArchives.h"
#include "shell/FileTypeImages.h"
#include "shell/FileTypeSounds.h"
#include "shell/FileTypeVideos.h"
#include "shell/MainMenubar.h"

#include <cstdio>

namespace Startup {

int Main() {
  try {
    EarlyStartup();
    // A signal from here on asks for the end as Quit does, heard as soon as
    // the start turns the event loop (within a second, or the end comes
    // without it).
    fw::Application::Current()->QuitOnTerminationSignals();
    try {
      fw::Application::Current()->Initialize(&LateStartup);
    } catch (const fw::DisplayUnavailableException& error) {
      std::fprintf(stderr, "Lorewright needs a graphical display (is DISPLAY set?): %s\n", error.Message().c_str());
      return 1;
    }
    return fw::Application::Current()->Run();
  } catch (...) {
    // A start-up that failed half-way must not look like a clean exit.
    Cocoa::ReportUnhandledException(std::current_exception());
    return 1;
  }
}

void EarlyStartup() {
  // The wrapper factory knows every wrapper class before anything is wrapped.
  Cocoa::RegisterWrappers();
  Cocoa::RegisterWorkspaceWrappers();
  InitFileTypes();
  NewAppInstance();
  ApplicationAddMenuHandlers();
}

void InitFileTypes() {
  FileTypeMisc::Initialize();
  FileTypeVideos::Initialize();
  FileTypeSounds::Initialize();
  FileTypeImages::Initialize();
  FileTypeArchives::Initialize();
}

void NewAppInstance() {
  fw::System::AppVersion version;
  version.Major = 0;
  version.Minor = 9;
  version.Bug = 0;
  version.StageCode = fw::System::Stage::Final;
  version.NonRelease = 0;
  version.ShortVersion = "v0.9";
  version.LongVersion = "Lorewright 0.9, free software under the GNU GPL version 3 or later";
  fw::System::SetVersion(version);
  auto app = fw::New<App>();
  app->SetMenus(MainMenubar::Shared());
  fw::Application::Register(app);
  CloseColorPanel();
}

void CloseColorPanel() {
  Class panel = Cocoa::NSClassFromString("NSColorPanel");
  if (Cocoa::Send<bool>(panel, "sharedColorPanelExists"))
    Cocoa::Send<void>(Cocoa::Send<id>(panel, "sharedColorPanel"), "close");
}

// Every command is its item's or a window's but Preferences: the preferences
// window shows the shell's menu bar, so the shell's command cannot name it.
void ApplicationAddMenuHandlers() {
  MainMenubar::Shared()->Child(std::string("ApplicationPreferences"))->Action = [] {
    wndPreferences::Shared()->Show();
  };
}

void LateStartup() { MakeDefaultView(); }

// The framework keeps the open window as the implicit one.
void MakeDefaultView() { fw::Window::Implicit<wndMain>(); }

} // namespace Startup
