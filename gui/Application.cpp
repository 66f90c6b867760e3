#include "gui/Application.h"

#include "bridge/AutoreleasePool.h"
#include "bridge/ClassLookup.h"
#include "bridge/NativeException.h"
#include "bridge/UnhandledException.h"
#include "framework/Dialogs.h"
#include "framework/PostedCalls.h"
#include "framework/ProgramEnd.h"
#include "framework/System.h"
#include "framework/Text.h"
#include "gui/BackgroundWork.h"
#include "gui/DesktopKeys.h"
#include "gui/MenuBar.h"
#include "gui/Native.h"
#include "gui/NativeDialogs.h"
#include "gui/TerminationSignals.h"
#include "gui/WindowManager.h"
#include "shims/EventShims.h"

#include <chrono>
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

Class ObserverClass() {
  static Cocoa::ClassOnce cls;
  return cls.Get([] {
    return Cocoa::MakeDelegateClass(
        "LWApplicationObserver", "NSObject",
        {Cocoa::EntryPoint<&Application::HandleLaunched>::Method("applicationDidFinishLaunching:"),
         Cocoa::EntryPoint<&Application::HandleTerminationSignal>::Method("terminationSignal:"),
         Cocoa::EntryPoint<&Application::HandleStillRunning>::Method("stopRunning:")});
  });
}

Class PostedCallsObserverClass() {
  static Cocoa::ClassOnce cls;
  return cls.Get([] {
    return Cocoa::MakeDelegateClass(
        "LWPostedCallsObserver", "NSObject",
        {Cocoa::EntryPoint<&Application::HandlePostedCalls>::Method("postedCallsWaiting:")});
  });
}

id NotificationCentre() {
  return Cocoa::Send<id>(Cocoa::CachedClass<"NSNotificationCenter">(), "defaultCenter");
}

// How long the main thread may take to hear of a termination signal: it
// turns its event loop many times a second, also under a dialog, a menu or
// a load, so one that has not heard by then is held inside the kit's own
// work (a panel reading a folder of thousands of files), where nothing of
// the user's is being written, and the program ends without it.
constexpr auto kSignalHeardWithin = std::chrono::seconds(1);

// The run-loop modes the user meets: the event loop's, a modal window's (a
// panel, an alert) and an open menu's.
id UserModes() {
  id modes = Cocoa::Send<id>(Cocoa::CachedClass<"NSArray">(), "arrayWithObject:", std::string("NSDefaultRunLoopMode"));
  for (const char* mode : {"NSModalPanelRunLoopMode", "NSEventTrackingRunLoopMode"})
    modes = Cocoa::Send<id>(modes, "arrayByAddingObject:", std::string(mode));
  return modes;
}

// The dialog open now ends as Cancel would end it; an open menu closes.
void EndWhatWaitsForTheUser() {
  CancelModalSession();
  Cocoa::Shims::EndMenuTracking();
}

// What a Linux desktop user expects, unless the user's own defaults say
// otherwise: the main menu drawn inside each window, with thin separators,
// and the keys of the shortcuts (DesktopKeys). A minimised window goes to the
// window manager, which lists it and brings it back; GNUstep's own
// mini-window, which takes the window out of that list, is for a display
// without a window manager. The backend reads them when it starts.
void RegisterDesktopDefaults() {
  id settings = Cocoa::Send<id>(Cocoa::CachedClass<"NSMutableDictionary">(), "dictionary");
  Cocoa::Send<void>(settings, "setObject:forKey:", std::string(WindowManagerRuns() ? "NO" : "YES"),
                    std::string("GSAppOwnsMiniwindow"));
  Cocoa::Send<void>(settings, "setObject:forKey:", std::string("NSWindows95InterfaceStyle"),
                    std::string("NSMenuInterfaceStyle"));
  Cocoa::Send<void>(settings, "setObject:forKey:", std::string("6"), std::string("GSMenuSeparatorHeight"));
  AddDesktopKeyDefaults(settings);
  id defaults = Cocoa::Send<id>(Cocoa::CachedClass<"NSUserDefaults">(), "standardUserDefaults");
  Cocoa::Send<void>(defaults, "registerDefaults:", settings);
}

void ReportToStandardError(const std::string& text) { std::fprintf(stderr, "Lorewright: %s\n", text.c_str()); }

std::string MessageOf(std::exception_ptr exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const RuntimeException& error) {
    return error.TypeName() + ": " + error.Message();
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "an exception of unknown type";
  }
}

// Logs both errors and tells the user in a plain message box; a box that
// cannot be shown leaves the log line alone.
void ShowHandlerFailure(const RuntimeException& error, std::exception_ptr failure) {
  const std::string text = error.TypeName() + ": " + error.Message() + "\nWhile reporting it: " + MessageOf(failure);
  ReportToStandardError("the error handler failed: " + ReplaceAll(text, "\n", "; "));
  try {
    MessageDialog box;
    box.Icon = MessageDialog::CautionIcon;
    box.Message = "An error occurred, and reporting it failed.";
    box.Explanation = text + "\n\nSave your work before you go on.";
    box.ShowModal();
  } catch (...) {
    ReportToStandardError("the error could not be shown either: " + MessageOf(Cocoa::CurrentException()));
  }
}

} // namespace

Application::Application()
    : mObserver(ObserverClass(), this), mPostedCallsObserver(PostedCallsObserverClass(), this) {}

Application::~Application() {
  try {
    Cocoa::Send<void>(NotificationCentre(), "removeObserver:", mObserver.Get());
    Cocoa::Send<void>(NotificationCentre(), "removeObserver:", mPostedCallsObserver.Get());
    Cocoa::ReleaseQuietly(mPostedCallsHandle);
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
  Cocoa::Send<void>(NotificationCentre(), "addObserver:selector:name:object:", mObserver.Get(),
                    sel_registerName("applicationDidFinishLaunching:"),
                    std::string("NSApplicationDidFinishLaunchingNotification"), NativeApplication());
  WatchPostedCalls();
  Event_Open();
  lateStartup();
}

void Application::WatchPostedCalls() {
  mPostedCallsHandle = Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSFileHandle"),
                                       "initWithFileDescriptor:closeOnDealloc:", PostedCalls::WakeDescriptor(), false);
  Cocoa::Send<void>(NotificationCentre(), "addObserver:selector:name:object:", mPostedCallsObserver.Get(),
                    sel_registerName("postedCallsWaiting:"), std::string("NSFileHandleDataAvailableNotification"),
                    mPostedCallsHandle);
  AwaitPostedCalls();
}

// Also while a modal window or a menu runs.
void Application::AwaitPostedCalls() {
  Cocoa::Send<void>(mPostedCallsHandle, "waitForDataInBackgroundAndNotifyForModes:", UserModes());
}

void Application::HandlePostedCalls(id) {
  Cocoa::AutoreleasePool pool;
  // Watched again first: a call that runs a modal loop still lets later ones in.
  AwaitPostedCalls();
  PostedCalls::RunWaiting([this](std::exception_ptr error) { HandleException(error); });
}

int Application::Run() {
  {
    Cocoa::AutoreleasePool pool;
    mQuitting = false;
    mRunning = true;
    Cocoa::Send<void>(NativeApplication(), "run");
    mRunning = false;
  }
  try {
    Event_Close();
  } catch (...) {
    HandleException(Cocoa::CurrentException());
  }
  return mExitStatus;
}

void Application::Quit(int status) {
  mExitStatus = status;
  mQuitting = true;
  StopRunning();
}

void Application::StopRunning() {
  EndWhatWaitsForTheUser();
  Cocoa::Send<void>(NativeApplication(), "stop:", nullptr);
  WakeEventLoop();
  // A stop during a modal session ends only the session, and one while
  // start-up work is still settling can be lost (NSApplication marks itself
  // running again): asked again until the loop has ended, which also ends a
  // dialog that opens meanwhile.
  if (mRunning)
    Cocoa::Send<void>(mObserver.Get(), "performSelector:withObject:afterDelay:inModes:",
                      sel_registerName("stopRunning:"), nullptr, 0.1, UserModes());
}

void Application::HandleStillRunning(id) {
  if (mRunning && mQuitting) StopRunning();
}

void Application::Activate() { Cocoa::Send<void>(NativeApplication(), "activateIgnoringOtherApps:", true); }

void Application::HandleLaunched(id) { Activate(); }

void Application::QuitOnTerminationSignals() {
  TerminationSignals::Watch(
      [observer = mObserver.Get()] {
        // A load under way stops at its next file, whatever the main thread is doing.
        ProgramEnd::Request();
        Cocoa::AutoreleasePool pool;
        Cocoa::Send<void>(observer, "performSelectorOnMainThread:withObject:waitUntilDone:modes:",
                          sel_registerName("terminationSignal:"), nullptr, false, UserModes());
      },
      kSignalHeardWithin,
      // A save runs on a worker, the main thread turning the event loop meanwhile.
      [] { return !BackgroundWork::Running(); },
      [this] {
        Cocoa::AutoreleasePool pool;
        try {
          Event_EndHeld();
        } catch (...) {
          ReportToStandardError("what the end keeps could not be stored: " + MessageOf(Cocoa::CurrentException()));
        }
      });
}

void Application::HandleTerminationSignal(id) {
  // The signals' thread ends the program already: nothing more is done here meanwhile.
  if (!TerminationSignals::Taken())
    for (;;) pause();
  // Start-up turns the run loop before Run does, and Run starts afresh:
  // asked again until the loop runs.
  if (mRunning) return Quit(0);
  Cocoa::Send<void>(mObserver.Get(), "performSelector:withObject:afterDelay:inModes:",
                    sel_registerName("terminationSignal:"), nullptr, 0.1, UserModes());
}

void Application::HandleException(std::exception_ptr exception) {
  if (!exception) exception = std::make_exception_ptr(RuntimeException("An exception of unknown type."));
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
  std::exception_ptr handlerFailure;
  try {
    handled = Event_UnhandledException(*error);
  } catch (...) {
    handlerFailure = Cocoa::CurrentException();
  }
  // A handler that fails is no reason to quit: the user may have unsaved work.
  if (handlerFailure) {
    ShowHandlerFailure(*error, handlerFailure);
    handled = true;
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
