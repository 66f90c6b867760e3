/*
 * Connects the main window to its layout, its button actions and the end of the program.
 * CreateControls pairs control names with member functions and hands them to MainWindowLayout,
 * which makes the controls; the accessors at the end find those controls again by the same names.
 * The close box, File > Close and OnClose all lead to QuitApplication, so closing the window and
 * quitting are one thing.
 */
#include "app/wndMain.h"

#include "app/MainWindowLayout.h"
#include "gui/Application.h"
#include "settings/AppSettings.h"
#include "settings/KyrSmartPreferences.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace {

// Does nothing when no application is current.
void QuitApplication() {
  if (auto* app = fw::Application::Current()) app->Quit(0);
}

} // namespace

void wndMain::Layout(fw::WindowSettings& settings) { MainWindowLayout::Apply(settings); }

void wndMain::CreateControls() {
  using Action = void (wndMain::*)();
  // These names must match the layout's, and a misspelt one still compiles. ProgressWheel1 and
  // TextArea1 are missing because they have no action.
  const std::pair<const char*, Action> actions[] = {
      {"btnLoadCollection", &wndMain::btnLoadCollection_Action},
      {"btnLoadCollectionAddition", &wndMain::btnLoadCollectionAddition_Action},
      {"btnSaveDarerezodu", &wndMain::btnSaveDarerezodu_Action},
      {"btnMergeItems", &wndMain::btnMergeItems_Action},
      {"btnLoadFolder", &wndMain::btnLoadFolder_Action},
      {"btnLoadFolderAddition", &wndMain::btnLoadFolderAddition_Action},
      {"btnListSUbclasses", &wndMain::btnListSUbclasses_Action},
      {"btnListSUbclasses1", &wndMain::btnListSUbclasses1_Action},
      {"CheckBox1", &wndMain::CheckBox1_Action},
      {"chkRemove2024Tags", &wndMain::chkRemove2024Tags_Action},
  };
  std::map<std::string, std::function<void()>> handlers;
  // The table is gone once this method returns, so each handler copies its member pointer. It also
  // keeps the bare window pointer, so it must not run after the window is destroyed.
  for (const auto& [name, action] : actions) handlers.emplace(name, [this, action] { (this->*action)(); });
  MainWindowLayout::CreateControls(*this, handlers);
}

void wndMain::OnSettings() { PrefFrameName = "wndMain"; }

bool wndMain::OnConstructToolbar(const fw::Ref<CocoaToolbar::NSToolbar>& toolbar) {
  toolbar->SetAllowsUserCustomization(true);
  toolbar->SetAutosavesConfiguration(true);
  toolbar->SetDisplayMode(CocoaToolbar::NSToolbar::NSToolbarDisplayMode::IconOnly);
  toolbar->SetAllowedItems({CocoaToolbar::NSToolbarSpaceItemIdentifier(),
                            CocoaToolbar::NSToolbarFlexibleSpaceItemIdentifier(),
                            CocoaToolbar::NSToolbarCustomizeToolbarItemIdentifier(),
                            CocoaToolbar::NSToolbarSeparatorItemIdentifier()});
  return true;
}

void wndMain::OnOpen() {
  if (AppSettings::Prefs()->ValueOfKind("KUCheckForUpdatesAtStartUp", false).BooleanValue())
    AppSettings::CheckForUpdates(false);
}

// The close box and File > Close end the program as File > Quit does: the
// window stays until the program has ended, so that what the end still does
// (a load stopping, the preferences written) never outlives it, and with it,
// perhaps, the display.
bool wndMain::Event_CancelClose() {
  // Quitting is asked for first, then true refuses the close itself, which leaves the window in
  // place while the program ends.
  QuitApplication();
  return true;
}

void wndMain::AddMenuHandlers() {
  // Goes straight to quitting rather than through a close of the window; the lambda captures
  // nothing, so it does not depend on the window.
  AddMenuHandler("FileClose", [] {
    QuitApplication();
    return true;
  });
}

// A close that gets this far without passing through Event_CancelClose still ends the program.
void wndMain::OnClose() { QuitApplication(); }

// The accessors look their control up by name at each call and store nothing in this class. Name
// and type are plain claims about what the layout made, so renaming a control means changing its
// accessor, its entry in the action table and the layout together.
fw::Ref<fw::PushButton> wndMain::btnLoadCollection() const { return ControlNamed<fw::PushButton>("btnLoadCollection"); }
fw::Ref<fw::ProgressWheel> wndMain::ProgressWheel1() const { return ControlNamed<fw::ProgressWheel>("ProgressWheel1"); }
fw::Ref<fw::PushButton> wndMain::btnSaveDarerezodu() const { return ControlNamed<fw::PushButton>("btnSaveDarerezodu"); }
// Read at each save and copied into the model's Formatting, so a change takes effect without
// loading again.
fw::Ref<fw::CheckBox> wndMain::CheckBox1() const { return ControlNamed<fw::CheckBox>("CheckBox1"); }
fw::Ref<fw::PushButton> wndMain::btnLoadCollectionAddition() const {
  return ControlNamed<fw::PushButton>("btnLoadCollectionAddition");
}
fw::Ref<fw::PushButton> wndMain::btnMergeItems() const { return ControlNamed<fw::PushButton>("btnMergeItems"); }
fw::Ref<fw::TextArea> wndMain::TextArea1() const { return ControlNamed<fw::TextArea>("TextArea1"); }
fw::Ref<fw::PushButton> wndMain::btnLoadFolder() const { return ControlNamed<fw::PushButton>("btnLoadFolder"); }
fw::Ref<fw::PushButton> wndMain::btnLoadFolderAddition() const {
  return ControlNamed<fw::PushButton>("btnLoadFolderAddition");
}
fw::Ref<fw::PushButton> wndMain::btnListSUbclasses() const { return ControlNamed<fw::PushButton>("btnListSUbclasses"); }
fw::Ref<fw::PushButton> wndMain::btnListSUbclasses1() const { return ControlNamed<fw::PushButton>("btnListSUbclasses1"); }
// Read by LoadTarget as a load begins, so a change counts from the next load. An Add sets it anew
// on the model already held; btnListSUbclasses1 does not consult it.
fw::Ref<fw::CheckBox> wndMain::chkRemove2024Tags() const { return ControlNamed<fw::CheckBox>("chkRemove2024Tags"); }
