#pragma once
// The application object: start-up of the native application, the event
// loop, quitting, the menu bar and the route every uncaught exception takes.
// The program derives its own class and overrides the Event_ methods.
#include "bridge/DelegateClass.h"
#include "framework/Exceptions.h"
#include "framework/Ref.h"

#include <exception>
#include <functional>
#include <string>

namespace fw {

class MenuBar;

// Raised by Application::Initialize when no display can be reached.
FW_DECLARE_EXCEPTION(DisplayUnavailableException, IOException)

class Application {
public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The registered application object; nullptr before Register.
  static Application* Current();
  static void Register(Ref<Application> app);

  // Connects to the display, installs the native dialogs, the keyboard's
  // modifier state and the default settings, raises Open and then runs `lateStartup` once. Without a
  // reachable display it throws DisplayUnavailableException. The application
  // activates itself once it has finished launching.
  void Initialize(const std::function<void()>& lateStartup);
  // Runs the event loop until Quit; raises Close and answers the status
  // given to Quit.
  int Run();
  // Leaves the event loop after the current event with `status`. A dialog
  // open then ends as Cancel would end it, and an open menu closes; work
  // under way on a worker is asked to stop (BackgroundWork).
  void Quit(int status = 0);
  // Brings the application to the front with the keyboard focus, so that
  // the first click on its window acts.
  void Activate();
  // The launch notification's observer method: activates the application.
  void HandleLaunched(id notification);
  // From now on SIGTERM, SIGINT and SIGHUP end the event loop as Quit(0)
  // does, handed to the main thread through its run loop in every mode the
  // user meets (under a dialog and an open menu too); a load under way stops
  // at its next stop point (ProgramEnd), whatever the main thread is doing.
  // A main thread that has not heard of the signal within a second, while no
  // background work runs, is held inside the kit's own work (a panel reading
  // a folder of thousands): the program then raises EndHeld and ends with
  // status 0 once it has returned, or a second later.
  // The process must hold them from its start (TerminationSignals::Hold).
  // Called after Initialize.
  void QuitOnTerminationSignals();
  // The observer method the signals' thread has the main thread run.
  void HandleTerminationSignal(id);
  // The observer method Quit has run until the event loop has ended.
  void HandleStillRunning(id);
  // Whether Run is turning the event loop, and whether Quit was asked since
  // it started.
  bool Running() const { return mRunning; }
  bool Quitting() const { return mQuitting; }
  // The posted calls' observer method: runs the calls other threads handed
  // to the main thread (framework/PostedCalls.h). Their errors go to
  // HandleException.
  void HandlePostedCalls(id notification);

  // Hands an exception that escaped a native callback to
  // Event_UnhandledException. While one is being handled, further ones are
  // only logged. When the event does not handle it, the application quits
  // with status 1; when the event itself fails, both errors are logged and
  // shown in a message box, and the application goes on. A null pointer
  // counts as an exception of unknown type.
  void HandleException(std::exception_ptr error);

  // Shown in every window (GNUstep draws the main menu inside the window);
  // installed now, or by Initialize when set before it.
  const Ref<MenuBar>& Menus() const { return mMenus; }
  void SetMenus(Ref<MenuBar> menus);
  // Raises EnableMenuItems; the menus call it before they open.
  void EnableMenuItems();

protected:
  virtual void Event_Open() {}
  virtual void Event_Close() {}
  // A termination signal ends the program while the main thread is held
  // (QuitOnTerminationSignals), which raises no Close: what must outlive the
  // process is stored here, on a thread of its own, the main thread perhaps
  // in the middle of anything.
  virtual void Event_EndHeld() {}
  virtual void Event_EnableMenuItems() {}
  // True when the error is handled and the application goes on running.
  virtual bool Event_UnhandledException(const RuntimeException&) { return false; }

private:
  // Ends a dialog or menu open now and stops the event loop.
  void StopRunning();
  // From Initialize on, the event loop runs the posted calls as they come.
  void WatchPostedCalls();
  void AwaitPostedCalls();

  Ref<MenuBar> mMenus;
  Cocoa::DelegateObject<Application> mObserver;
  Cocoa::DelegateObject<Application> mPostedCallsObserver;
  id mPostedCallsHandle = nullptr;
  int mExitStatus = 0;
  bool mQuitting = false;
  bool mRunning = false;
  bool mInitialized = false;
  bool mHandlingException = false;
};

} // namespace fw
