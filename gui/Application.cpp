#include "gui/Application.h"

#include "bridge/AutoreleasePool.h"
#include "bridge/ClassLookup.h"
#include "bridge/UnhandledException.h"
#include "framework/Dialogs.h"
#include "framework/PostedCalls.h"
#include "framework/System.h"
#include "framework/Text.h"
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

// NSEvent's modifier flags.
bool ModifierDown(System::ModifierKey key) {
  auto flags = Cocoa::Send<unsigned long>(Cocoa::CachedClass<"NSEvent">(), "modifierFlags");
  switch (key) {
  case System::ModifierKey::Shift: return flags & (1ul << 17);
  case System::ModifierKey::Control: return flags & (1ul << 18);
  case System::ModifierKey::Option: return flags & (1ul << 19);
  case System::ModifierKey::Command: return flags & (1ul << 20);
  }
  return false;
}

Class LaunchObserverClass() {
  static Cocoa::ClassOnce cls;
  return cls.Get([] {
    return Cocoa::MakeDelegateClass(
        "LWLaunchObserver", "NSObject",
        {Cocoa::EntryPoint<&Application::HandleLaunched>::Method("applicationDidFinishLaunching:")});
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

// What a Linux desktop user expects, unless the user's own defaults say
// otherwise: the main menu drawn inside each window, and the keys of the
// shortcuts: Control is the command key and Alt the alternate (Option) key;
// the kit's control modifier moves to the Super keys. GNUstep's own defaults
// make Alt the command key. The backend reads them when it starts.
void RegisterDesktopDefaults() {
  static const std::pair<const char*, const char*> kDefaults[] = {
      {"NSMenuInterfaceStyle", "NSWindows95InterfaceStyle"},
      {"GSFirstCommandKey", "Control_L"},
      {"GSSecondCommandKey", "Control_R"},
      {"GSFirstAlternateKey", "Alt_L"},
      {"GSSecondAlternateKey", "Alt_R"},
      {"GSFirstControlKey", "Super_L"},
      {"GSSecondControlKey", "Super_R"},
  };
  id settings = Cocoa::Send<id>(Cocoa::CachedClass<"NSMutableDictionary">(), "dictionary");
  for (const auto& [key, value] : kDefaults)
    Cocoa::Send<void>(settings, "setObject:forKey:", std::string(value), std::string(key));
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
    ReportToStandardError("the error could not be shown either: " + MessageOf(std::current_exception()));
  }
}

} // namespace

Application::Application()
    : mLaunchObserver(LaunchObserverClass(), this), mPostedCallsObserver(PostedCallsObserverClass(), this) {}

Application::~Application() {
  try {
    Cocoa::Send<void>(NotificationCentre(), "removeObserver:", mLaunchObserver.Get());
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
  try {
    NativeApplication();
  } catch (const RuntimeException& error) {
    throw DisplayUnavailableException("Cannot reach the display: " + error.Message());
  }
  mInitialized = true;
  if (mMenus) mMenus->Install();
  SetDialogResponder(New<NativeDialogs>());
  System::SetModifierKeyProvider(&ModifierDown);
  // A window manager may leave a freshly started application inactive; its
  // window would then take the first click only to become active.
  Cocoa::Send<void>(NotificationCentre(), "addObserver:selector:name:object:", mLaunchObserver.Get(),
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

// In every mode the user meets: also while a modal window or a menu runs.
void Application::AwaitPostedCalls() {
  id modes = Cocoa::Send<id>(Cocoa::CachedClass<"NSArray">(), "arrayWithObject:", std::string("NSDefaultRunLoopMode"));
  for (const char* mode : {"NSModalPanelRunLoopMode", "NSEventTrackingRunLoopMode"})
    modes = Cocoa::Send<id>(modes, "arrayByAddingObject:", std::string(mode));
  Cocoa::Send<void>(mPostedCallsHandle, "waitForDataInBackgroundAndNotifyForModes:", modes);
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
  std::exception_ptr handlerFailure;
  try {
    handled = Event_UnhandledException(*error);
  } catch (...) {
    handlerFailure = std::current_exception();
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
