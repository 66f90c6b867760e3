#pragma once
// Cocoa::NSApplication: the native application object. `App` is the one
// shared wrapper of the running application.
//
// The shared instance, windows, Windows-menu items, menus and icon are in
// NSApplication.cpp; activation, modal sessions, sheets, events, presentation
// options and the panels in NSApplicationEvents.cpp. Selectors GNUstep lacks
// are sent only after a responds-to test (zero answers otherwise); gated
// members ask the system version first.
#include <cstdint>
#include <string>

#include "appkit/NSResponder.h"
#include "appkit/NSRunningApplication.h"
#include "framework/Ref.h"

namespace CoreFoundation {
class CFArray;
}

namespace Cocoa {

class NSArray;
class NSDate;
class NSDictionary;
class NSDockTile;
class NSEvent;
class NSGraphicsContext;
class NSImage;
class NSMenu;
class NSString;
class NSWindow;

class NSApplication : public NSResponder {
public:
  // The kit's numbers, passed through unchanged.
  enum class NSRequestUserAttentionType : int64_t { Critical = 0, Informational = 10 };
  enum class NSRemoteNotificationType : int64_t { None = 0, Badge = 1, Sound = 2, Alert = 4 };
  enum class NSUserInterfaceLayoutDirection : int64_t { LeftToRight = 0, RightToLeft = 1 };

  using NSResponder::NSResponder;

  // The running application, made on the first call (the flag is set first:
  // a first call that fails leaves Nil for good); it holds one reference.
  static fw::Ref<NSApplication> App();
  static Class ClassRef();

  // ---- Windows ----
  // Always wrappers, without an object when there is no such window.
  virtual fw::Ref<NSWindow> KeyWindow() const;
  virtual fw::Ref<NSWindow> MainWindow() const;
  virtual fw::Ref<NSWindow> ModalWindow() const;
  // Nil for a number of no window.
  virtual fw::Ref<NSWindow> Window(int64_t windowNumber) const;
  // Every window of the application, GNUstep's own included.
  virtual fw::Ref<CoreFoundation::CFArray> Windows() const;
  virtual fw::Ref<NSArray> OrderedWindows() const;
  virtual fw::Ref<NSArray> OrderedDocuments() const;

  // ---- Windows-menu items ----
  // A Nil window passes nil, through the pointer form.
  // Overloads: a subclass overriding one adds `using NSApplication::AddWindowsItem;` to keep the others.
  virtual void AddWindowsItem(const fw::Ref<NSWindow>& window, const std::string& title, bool isFilename);
  virtual void AddWindowsItem(id window, const std::string& title, bool isFilename);
  virtual void ChangeWindowsItem(const fw::Ref<NSWindow>& window, const std::string& title, bool isFilename);
  virtual void RemoveWindowsItem(const fw::Ref<NSWindow>& window);
  // NilObjectException for Nil.
  virtual void UpdateWindowsItem(const fw::Ref<NSWindow>& window);
  virtual void ArrangeInFront();
  virtual void MiniaturizeAll();
  virtual void UpdateWindows();
  virtual void SetWindowsNeedUpdate(bool value);
  virtual void PreventWindowOrdering();

  // ---- Menus and services ----
  fw::Ref<NSMenu> MainMenu() const;
  void SetMainMenu(const fw::Ref<NSMenu>& menu);
  // The framework never sets it: GNUstep would then manage that menu too.
  fw::Ref<NSMenu> WindowsMenu() const;
  void SetWindowsMenu(const fw::Ref<NSMenu>& menu);
  fw::Ref<NSMenu> HelpMenu() const;
  void SetHelpMenu(const fw::Ref<NSMenu>& menu);
  fw::Ref<NSMenu> ServicesMenu() const;
  void SetServicesMenu(const fw::Ref<NSMenu>& menu);
  // Raw native objects, neither wrapped nor retained.
  id ServicesProvider() const;
  void SetServicesProvider(id provider);
  virtual id ValidRequestorForType(const std::string& sendType, const std::string& returnType);
  // Services are registered by the kit; this does nothing.
  virtual void RegisterServices();

  // ---- Icon, dock tile, drawing context ----
  fw::Ref<NSImage> IconImage() const;
  void SetIconImage(const fw::Ref<NSImage>& image);
  virtual fw::Ref<NSDockTile> DockTile() const;
  virtual fw::Ref<NSGraphicsContext> Context() const;

  // ---- Activation and hiding ----
  virtual void Activate(bool ignoringOtherApps);
  virtual void Deactivate();
  virtual void Hide();
  virtual void HideOtherApplications();
  virtual void Unhide();
  virtual void UnhideAllApplications();
  virtual void UnhideWithoutActivation();
  virtual bool IsActive() const;
  virtual bool IsHidden() const;
  virtual bool IsRunning() const;
  virtual bool IsFullKeyboardAccessEnabled() const;
  NSRunningApplication::NSApplicationActivationPolicy ActivationPolicy() const;
  void SetActivationPolicy(NSRunningApplication::NSApplicationActivationPolicy policy);

  // ---- Modal sessions and sheets ----
  // NilObjectException for a Nil window.
  virtual int64_t RunModalForWindow(const fw::Ref<NSWindow>& window);
  // Overloads: a subclass overriding one adds `using NSApplication::StopModal;` to keep the others.
  virtual void StopModal();
  virtual void StopModal(int64_t code);
  virtual void AbortModal();
  // Both windows are required; the delegate, selector and context pass
  // unchanged and are not retained.
  virtual void BeginSheet(const fw::Ref<NSWindow>& sheet, const fw::Ref<NSWindow>& window, id modalDelegate,
                          SEL didEndSelector, void* contextInfo);
  // Overloads: a subclass overriding one adds `using NSApplication::EndSheet;` to keep the others.
  virtual void EndSheet(const fw::Ref<NSWindow>& sheet);
  virtual void EndSheet(const fw::Ref<NSWindow>& sheet, int64_t returnCode);

  // ---- Events and run-loop modes ----
  virtual fw::Ref<NSEvent> CurrentEvent() const;
  // Always a wrapper, without an object when no event came before the date.
  // NilObjectException for a Nil date or mode.
  virtual fw::Ref<NSEvent> NextEvent(int64_t mask, const fw::Ref<NSDate>& untilDate, const fw::Ref<NSString>& mode,
                                     bool dequeue);
  virtual void PostEvent(const fw::Ref<NSEvent>& event, bool atStart);
  virtual void SendEvent(const fw::Ref<NSEvent>& event);
  virtual void DiscardEventsBeforeEvents(int64_t mask, const fw::Ref<NSEvent>& event);
  // Looked up at every call; "" when the kit exports none.
  static std::string NSEventTrackingRunLoopMode();
  static std::string NSModalPanelRunLoopMode();

  // ---- Presentation ----
  // The low 32 bits of the native options.
  uint32_t PresentationOptions() const;
  void SetPresentationOptions(uint32_t options);
  virtual uint32_t CurrentSystemPresentationOptions() const;
  virtual NSUserInterfaceLayoutDirection UserInterfaceLayoutDirection() const;

  // ---- Attention, termination, remote notifications, restoration ----
  virtual int64_t RequestUserAttention(NSRequestUserAttentionType type);
  virtual void CancelUserAttentionRequest(int64_t request);
  // GNUstep ends the process here.
  virtual void Terminate();
  virtual void ReplyToApplicationShouldTerminate(bool shouldTerminate);
  // From 10.7; sound and badge-with-sound kinds from 10.8.
  virtual void RegisterForRemoteNotification(NSRemoteNotificationType types);
  virtual void UnregisterForRemoteNotifications();
  virtual void CompleteStateRestoration();
  virtual void ExtendStateRestoration();
  virtual void EnableRelaunchOnLogin();
  virtual void DisableRelaunchOnLogin();

  // ---- Help and standard panels ----
  virtual void ActivateContextHelpMode();
  virtual void ShowHelp();
  virtual void RunPageLayout();
  virtual void OrderFrontCharacterPalette();
  virtual void OrderFrontColorPanel();
  // Overloads: a subclass overriding one adds `using NSApplication::OrderFrontStandardAboutPanel;` to keep the others.
  virtual void OrderFrontStandardAboutPanel();
  // A Nil options dictionary passes nil.
  virtual void OrderFrontStandardAboutPanel(const fw::Ref<NSDictionary>& options);
};

} // namespace Cocoa
