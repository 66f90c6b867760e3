#pragma once
// The preferences window: a toolbar of two page buttons, General and
// Advanced, above a panel of pages. Choosing a page resizes the window,
// animated, to that page's height; the page chosen last is remembered in
// "LastPrefSelection" and shown again when the window opens.
#include "app/WindowPro.h"
#include "framework/Localization.h"
#include "gui/Controls.h"
#include "settings/PreferenceCheckbox.h"

#include <string>

class wndPreferences : public WindowPro {
public:
  static constexpr fw::LocalizedConstant kCheckboxAutomaticUpdates{"wndPreferences.kCheckboxAutomaticUpdates",
                                                                   "Automatically Check For Updates"};

  // The one preferences window: the open one, else a new one (which shows itself).
  static fw::Ref<wndPreferences> Shared();

  // Shows page 0 (General) or 1 (Advanced), resizing the window to its height.
  void PanelFlipper(int page);

  fw::Ref<fw::PagePanel> ppPrefs() const;
  // The invisible separators whose tops are the pages' window heights.
  fw::Ref<fw::Separator> sepArray(int index) const;
  fw::Ref<PreferenceCheckbox> chkAutomaticUpdates() const;
  // Shown, and the check box off, in a build without an update feed.
  fw::Ref<fw::Label> lblNoUpdateFeed() const;

protected:
  void Layout(fw::WindowSettings& settings) override;
  void CreateControls() override;
  void OnSettings() override;
  bool OnConstructToolbar(const fw::Ref<CocoaToolbar::NSToolbar>& toolbar) override;
  // Switches to the clicked page and remembers it.
  void OnToolbarActions(const std::string& identifier, const fw::Ref<Cocoa::NSMenuItem>& menuItem) override;
  // Makes what was changed in the window durable.
  void OnClose() override;

private:
  // Shows the page remembered in "LastPrefSelection".
  void ppPrefs_Open();
};
