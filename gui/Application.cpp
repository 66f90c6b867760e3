#include "gui/Application.h"

#include "bridge/AutoreleasePool.h"
#include "bridge/ClassLookup.h"
#include "bridge/UnhandledException.h"
#include "framework/Dialogs.h"
#include "framework/System.h"
#include "gui/DesktopKeys.h"
#include "gui/MenuBar.h"
#include "gui/Native.h"
#include "gui/NativeDialogs.h"

#include <cstdio>
#include <optional>
#include <utility>

namespace fw {

using namespace gui;

namespace {

Ref<Application>& Registered() {
  static Ref<Application> app;
  return app;
}

Class LaunchObserverClass() {
  static Cocoa::ClassOnce cls;
  return cls.Get([] {
    return Cocoa::MakeDelegateClass(
        "LWLaunchObserver", "NSObject",
        {Cocoa::EntryPoint<&Application::HandleLaunched>::Method("applicationDidFinishLaunching:")});
  });
}

id NotificationCentre() {
  return Cocoa::Send<id>(Cocoa::CachedClass<"NSNotificationCenter">(), "defaultCenter");
}

// What a Linux desktop user expects, unless the user's own defaults say
// otherwise: the main menu drawn inside each window, with thin separators,
// and the keys of the shortcuts (DesktopKeys). The backend reads them when it
// starts.
void RegisterDesktopDefaults() {
  id settings = Cocoa::Send<id>(Cocoa::CachedClass<"NSMutableDictionary">(), "dictionary");
  Cocoa::Send<void>(settings, "setObject:forKey:", std::string("NSWindows95InterfaceStyle"),
                    std::string("NSMenuInterfaceStyle"));
  Cocoa::Send<void>(settings, "setObject:forKey:", std::string("6"), std::string("GSMenuSeparatorHeight"));
  AddDesktopKeyDefaults(settings);
  id defaults = Cocoa::Send<id>(Cocoa::CachedClass<"NSUserDefaults">(), "standardUserDefaults");
  Cocoa::Send<void>(defaults, "registerDefaults:", settings);
}

void ReportToStandardError(const std::string& text) { std::fprintf(stderr, "Lorewright: %s\n", text.c_str()); }

} // namespace

Application::Application() : mLaunchObserver(LaunchObserverClass(), this) {}

Application::~Application() {
  try {
    Cocoa::Send<void>(NotificationCentre(), "removeObserver:", mLaunchObserver.Get());
  } catch (...) {
  }
}

Application* Application::Current() { return Registered().get(); }

void Application::Register(Ref<Application> app) {
  Registered() = std::move(app);
  Cocoa::SetUnhandledExceptionHandler([](std::exception_ptr error) {
    if (auto* current = Current()) current->HandleException(error);
  });
}

void Application::Initialize(const std::function<void()>& lateStartup) {
  Cocoa::AutoreleasePool pool;
  RegisterDesktopDefaults();
  InstallShortcutLabels();
  try {
    NativeApplication();
  } catch (const RuntimeException& error) {
    throw DisplayUnavailableException("Cannot reach the display: " + error.Message());
  }
  mInitialized = true;
  if (mMenus) mMenus->Install();
  SetDialogResponder(New<NativeDialogs>());
  System::SetModifierKeyProvider(&ModifierHeld);
  // A window manager may leave a freshly started application inactive; its
  // window would then take the first click only to become active.
  Cocoa::Send<void>(NotificationCentre(), "addObserver:selector:name:object:", mLaunchObserver.Get(),
                    sel_registerName("applicationDidFinishLaunching:"),
                    std::string("NSApplicationDidFinishLaunchingNotification"), NativeApplication());
  Event_Open();
  lateStartup();
}

int Application::Run() {
  {
    Cocoa::AutoreleasePool pool;
    mQuitting = false;
    Cocoa::Send<void>(NativeApplication(), "run");
  }
  try {
    Event_Close();
  } catch (...) {
    HandleException(std::current_exception());
  }
  return mExitStatus;
}

void Application::Quit(int status) {
  mExitStatus = status;
  mQuitting = true;
  Cocoa::Send<void>(NativeApplication(), "stop:", nullptr);
  WakeEventLoop();
}

void Application::Activate() { Cocoa::Send<void>(NativeApplication(), "activateIgnoringOtherApps:", true); }

void Application::HandleLaunched(id) { Activate(); }

void Application::HandleException(std::exception_ptr exception) {
  // Keeps the exception's own class: the caught reference stays valid as
  // long as `exception` holds the object.
  const RuntimeException* error = nullptr;
  std::optional<RuntimeException> wrapped;
  try {
    std::rethrow_exception(exception);
  } catch (const RuntimeException& caught) {
    error = &caught;
  } catch (const std::exception& caught) {
    wrapped.emplace(caught.what());
  } catch (...) {
    wrapped.emplace("An exception of unknown type");
  }
  if (wrapped) error = &*wrapped;

  if (mHandlingException) {
    ReportToStandardError("while handling an error, another one: " + error->Message());
    return;
  }
  mHandlingException = true;
  bool handled = false;
  try {
    handled = Event_UnhandledException(*error);
  } catch (const std::exception& failure) {
    ReportToStandardError(std::string("the error handler failed: ") + failure.what());
  } catch (...) {
    ReportToStandardError("the error handler failed");
  }
  mHandlingException = false;
  if (!handled) {
    ReportToStandardError("unhandled " + error->TypeName() + ": " + error->Message());
    Quit(1);
  }
}

void Application::SetMenus(Ref<MenuBar> menus) {
  mMenus = std::move(menus);
  // Before Initialize the native application does not exist yet: it
  // installs them.
  if (mMenus && mInitialized) mMenus->Install();
}

void Application::EnableMenuItems() { Event_EnableMenuItems(); }

} // namespace fw
