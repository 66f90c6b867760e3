#pragma once
// Base of the application's windows: a frame the system remembers under a
// name the subclass chooses in OnSettings, and a toolbar when it names one.
// The subclass's own events are OnSettings (first), OnConstructToolbar,
// OnOpen (last step of opening), OnToolbarActions and OnClose.
#include "appkit/NSToolbar.h"
#include "gui/Window.h"

#include <string>

class WindowPro : public fw::Window {
public:
  // Name under which the frame is saved and restored; empty for none.
  std::string PrefFrameName;
  // Identifier of the window's toolbar; empty for none.
  std::string PrefToolbarName;
  // The window's toolbar, made when the window opens with a toolbar name;
  // taken out of the window when it closes.
  fw::Ref<CocoaToolbar::NSToolbar> Toolbar;

  // The toolbar's action handler, bound to this window: raises OnToolbarActions.
  void ToolbarActionsDelegate(const std::string& identifier, const fw::Ref<Cocoa::NSMenuItem>& menuItem);

protected:
  virtual void OnSettings() {}
  // Configures the new toolbar; true installs it in the window.
  virtual bool OnConstructToolbar(const fw::Ref<CocoaToolbar::NSToolbar>&) { return false; }
  // A click on a toolbar item (the menu item is Nil).
  virtual void OnToolbarActions(const std::string&, const fw::Ref<Cocoa::NSMenuItem>&) {}
  virtual void OnOpen() {}
  virtual void OnClose() {}

private:
  void Event_Open() final;
  void Event_Close() final;
};
