#include "appkit/StandardMenuCommands.h"

#include "appkit/NSPrinter.h"
#include "bridge/Messaging.h"
#include "bridge/VersionGates.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "gui/Window.h"

#include <algorithm>

namespace {

constexpr uint64_t FullScreenStyle = 0x4000;
constexpr int64_t FullScreenPrimaryBehavior = 0x80;

// GNUstep's stand-in where the printing system names no printer.
constexpr std::string_view kStandInPrinter = "GSCUPSDummyPrinter";

} // namespace

bool CocoaMenuItemPrint::OnAction() {
  const auto printers = Cocoa::NSPrinter::Names();
  if (std::any_of(printers.begin(), printers.end(), [](const std::string& name) { return name != kStandInPrinter; }))
    return false;
  fw::MessageDialog message;
  message.Message = "No printer is set up.";
  message.ShowModal();
  return true;
}

void CocoaMenuItemRedo::OnEnableMenu(id target) {
  bool canRedo = false;
  if (Cocoa::Send<bool>(target, "respondsToSelector:", sel_registerName("undoManager")))
    canRedo = Cocoa::Send<bool>(Cocoa::Send<id>(target, "undoManager"), "canRedo");
  SetEnabled(canRedo);
}

void CocoaMenuItemShowToolbar::OnEnableMenu(id target) {
  // A responder that takes the action but has no toolbar counts as having none.
  id toolbar = Cocoa::SendIfResponds<id>(target, "toolbar");
  SetText(Cocoa::Send<bool>(toolbar, "isVisible") ? LocalizedTextHide() : LocalizedTextShow());
}

void CocoaMenuItemToggleFullscreen::OnEnableMenu(id) {
  if (!Carbon::IsLion()) return;
  fw::Ref<fw::Window> front = fw::Window::OpenWindowCount() > 0 ? fw::Window::OpenWindow(0) : nullptr;
  SetVisible(front && WindowManager::FullScreenAllowed(front.get()));
  if (!front) return;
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
