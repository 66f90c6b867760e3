/*
 * Decides whether some standard menu commands are on, shown and how they are captioned, and puts a
 * gate in front of printing. The redo, link, toolbar and full-screen items ask their target or the
 * front window in OnEnableMenu. The print item's native item sends to a gate object instead, which
 * checks for a printer and then passes the action along the responder chain.
 */
#include "appkit/StandardMenuCommands.h"

#include "appkit/NSPrinter.h"
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/VersionGates.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "gui/Window.h"

#include <utility>

namespace {

constexpr uint64_t FullScreenStyle = 0x4000;
constexpr int64_t FullScreenPrimaryBehavior = 0x80;

Class PrintGateClass() {
  // Class names are unique within an Objective-C process, so the class is made once and shared by
  // the gates of all print items.
  static Cocoa::ClassOnce cls;
  return cls.Get([] {
    return Cocoa::MakeDelegateClass("LWPrintGate", "NSObject",
                                    {Cocoa::EntryPoint<&CocoaMenuItemPrint::HandlePrint>::Method("print:"),
                                     Cocoa::EntryPoint<&CocoaMenuItemPrint::HandleValidate>::Method(
                                         "validateMenuItem:")});
  });
}

bool PrinterSetUp() { return !Cocoa::NSPrinter::Names().empty(); }

} // namespace

CocoaMenuItemPrint::CocoaMenuItemPrint(std::string name, std::string text)
    : CocoaMenuItem(std::move(name), std::move(text)), mGate(PrintGateClass(), this) {}

CocoaMenuItemPrint::~CocoaMenuItemPrint() {
  // The native item may outlive this item: it must not send to a freed gate.
  try {
    // The target is cleared only if it is still this item's gate; one set by other code stays.
    if (Cocoa::Send<id>(NativeItem(), "target") == mGate.Get()) Cocoa::Send<void>(NativeItem(), "setTarget:", nullptr);
  } catch (...) {
    // An exception leaving a destructor would end the program, so it is reported here.
    Cocoa::ReportUnhandledException(Cocoa::CurrentException());
  }
}

void CocoaMenuItemPrint::HandlePrint(id sender) {
  if (PrinterSetUp()) {
    // A nil target starts the search along the responder chain. Sending to the item's own target
    // would come back to this gate.
    Cocoa::Send<bool>(NSApp(), "sendAction:to:from:", ActionSelector(), nullptr, sender);
    return;
  }
  fw::MessageDialog message;
  message.Message = "No printer is set up.";
  message.ShowModal();
}

bool CocoaMenuItemPrint::HandleValidate(id nativeItem) {
  // Looks up the same taker that HandlePrint would reach. The gate itself implements print:, so
  // asking it would prove nothing.
  return TakesAction(Cocoa::Send<id>(NSApp(), "targetForAction:to:from:", ActionSelector(), nullptr, nativeItem),
                     nativeItem);
}

void CocoaMenuItemRedo::OnEnableMenu(id target) {
  bool canRedo = false;
  if (Cocoa::Send<bool>(target, "respondsToSelector:", sel_registerName("undoManager")))
    canRedo = Cocoa::Send<bool>(Cocoa::Send<id>(target, "undoManager"), "canRedo");
  SetEnabled(canRedo);
}

void CocoaMenuItemEditLink::OnEnableMenu(id target) {
  SEL action = ActionSelector();
  // Compares implementations, not classes: a text view subclass with its own method differs and
  // stays on, one that inherits the method is turned off.
  if (target && objc_msg_lookup(target, action) ==
                    class_getMethodImplementation(Cocoa::CachedClass<"NSTextView">(), action))
    SetEnabled(false);
}

void CocoaMenuItemShowToolbar::OnEnableMenu(id target) {
  // A responder that takes the action but has no toolbar counts as having none.
  id toolbar = Cocoa::SendIfResponds<id>(target, "toolbar");
  SetText(Cocoa::Send<bool>(toolbar, "isVisible") ? LocalizedTextHide() : LocalizedTextShow());
}

void CocoaMenuItemToggleFullscreen::OnEnableMenu(id) {
  // Before 10.7 caption and visibility stay untouched.
  if (!Carbon::IsLion()) return;
  fw::Ref<fw::Window> front = fw::Window::OpenWindowCount() > 0 ? fw::Window::OpenWindow(0) : nullptr;
  // The test of front comes first because FullScreenAllowed throws for a null window.
  SetVisible(front && WindowManager::FullScreenAllowed(front.get()));
  if (!front) return;
  // The style mask tells the present state: 0x400F & 0x4000 is 0x4000, so the caption offers to
  // exit.
  bool fullScreen = (Cocoa::Send<uint64_t>(front->Handle(), "styleMask") & FullScreenStyle) == FullScreenStyle;
  SetText(fullScreen ? LocalizedTextExitFullscreen() : LocalizedTextEnterFullscreen());
}

namespace WindowManager {

bool FullScreenAllowed(const fw::Window* window) {
  if (!Carbon::IsLion()) return false;
  if (!window) throw fw::NilObjectException("No window to ask for full screen");
  return (Cocoa::Send<int64_t>(window->Handle(), "collectionBehavior") & FullScreenPrimaryBehavior) ==
         FullScreenPrimaryBehavior;
}

} // namespace WindowManager
