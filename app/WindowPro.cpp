#include "app/WindowPro.h"

#include <functional>

#include "framework/Text.h"
#include "shell/WindowExtensions.h"

void WindowPro::Event_Open() {
  OnSettings();
  PrefFrameName = fw::Trim(PrefFrameName);
  PrefToolbarName = fw::Trim(PrefToolbarName);
  // The system's answer (NO for a name another window uses) changes nothing.
  if (!PrefFrameName.empty()) WindowExtensions::SetFrameAutosaveName(this, PrefFrameName);
  if (!PrefToolbarName.empty()) {
    // The window owns the toolbar, so the handler never outlives the window.
    Toolbar = fw::New<CocoaToolbar::NSToolbar>(PrefToolbarName, std::bind_front(&WindowPro::ToolbarActionsDelegate, this));
    if (OnConstructToolbar(Toolbar)) CocoaToolbar::SetToolbar(*this, Toolbar);
  }
  OnOpen();
}

void WindowPro::ToolbarActionsDelegate(const std::string& identifier, const fw::Ref<Cocoa::NSMenuItem>& menuItem) {
  OnToolbarActions(identifier, menuItem);
}

void WindowPro::Event_Close() {
  WindowExtensions::EndFrameAutosave(this);
  OnClose();
  // A new GNUstep toolbar copies the oldest live toolbar of its identifier:
  // a closed window's toolbar, about to lose its delegate, must not be that.
  if (!Toolbar) return;
  Cocoa::Send<void>(Handle(), "setToolbar:", nullptr);
  Toolbar = nullptr;
}
