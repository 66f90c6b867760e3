/*
 * Builds the preferences window and keeps its toolbar, its panel and the stored choice in step.
 * One number links three things: PageOf turns a toolbar identifier into a page index, that index
 * picks the panel page, and the separator of the same index gives the height. A toolbar click and
 * the panel's Open handler both end in PanelFlipper, the first with the clicked identifier, the
 * second with the stored one.
 */
#include "settings/wndPreferences.h"

#include "appkit/NSImage.h"
#include "diagnostics/Alerts.h"
#include "framework/Text.h"
#include "settings/AppSettings.h"
#include "settings/KyrSmartPreferences.h"
#include "shell/Keywords.h"
#include "shell/MainMenubar.h"
#include "shell/ApplicationMenuCommands.h"
#include "shell/WindowExtensions.h"

#include <cmath>
#include <optional>

namespace {

// These two strings are toolbar item identifiers and also the values stored under
// kLastSelectionKey. If one is renamed, a choice stored earlier no longer matches in PageOf.
const std::string kGeneralPage = "PrefsGeneral";
const std::string kAdvancedPage = "PrefsAdvanced";
const std::string kLastSelectionKey = "LastPrefSelection";

// The page a toolbar identifier stands for, letter case ignored.
std::optional<int> PageOf(const std::string& identifier) {
  if (fw::Equals(identifier, kGeneralPage)) return 0;
  if (fw::Equals(identifier, kAdvancedPage)) return 1;
  // Callers then leave the panel as it is.
  return std::nullopt;
}

// Used both to create and to look up a separator, so the two spellings cannot drift apart: index 1
// gives "sepArray(1)".
std::string SeparatorName(int index) { return "sepArray(" + std::to_string(index) + ")"; }

} // namespace

fw::Ref<wndPreferences> wndPreferences::Shared() { return fw::Window::Implicit<wndPreferences>(); }

void wndPreferences::Layout(fw::WindowSettings& settings) {
  settings.Title = MenuItemPreferences::LocalizedText("");
  settings.Menus = MainMenubar::Shared();
  settings.Width = 600;
  // Only a starting height: PanelFlipper replaces it with 84 or 312, while the width is passed on
  // unchanged.
  settings.Height = 400;
  settings.Resizeable = false;
  settings.MaximizeButton = false;
}

void wndPreferences::CreateControls() {
  auto panel = fw::New<fw::PagePanel>("ppPrefs", 2);
  Add(panel);
  panel->SetBounds({0, 0, 600, 400});
  panel->SetAnchors({true, true, true, true});
  panel->TabIndex = 0;
  // The handler reaches PanelFlipper, which finds the separators by name, so they must exist by
  // the time the panel opens.
  panel->Open = [this] { ppPrefs_Open(); };

  const double separatorTops[] = {84, 312};
  for (int index = 0; index < 2; ++index) {
    auto separator = fw::New<fw::Separator>(SeparatorName(index));
    Add(separator);
    panel->Add(index, *separator);
    // The top must stay put when the window changes height, because PanelFlipper reads it again at
    // each switch. Page 0 needs room for the check box, which ends at 52 + 20 = 72, within its 84.
    separator->SetBounds({268, separatorTops[index], 64, 4});
    separator->SetAnchors({true, true, true, false});
    separator->SetVisible(false);
  }

  auto checkbox = fw::New<PreferenceCheckbox>("chkAutomaticUpdates", kCheckboxAutomaticUpdates(""));
  Add(checkbox);
  panel->Add(0, *checkbox);
  checkbox->DefaultsName = "KUCheckForUpdatesAtStartUp";
  checkbox->SetBounds({190, 52, 390, 20});
  checkbox->SetAnchors({true, true, true, false});
  checkbox->TabIndex = 1;

  // A build without an update feed cannot check: the box is disabled, and the
  // line above it says why.
  auto noFeed = fw::New<fw::Label>("lblNoUpdateFeed", AppSettings::kNoUpdateFeed(""));
  Add(noFeed);
  panel->Add(0, *noFeed);
  noFeed->SetBounds({190, 30, 390, 17});
  noFeed->SetAnchors({true, true, true, false});
  noFeed->SetFont(true, false);
  const bool feed = AppSettings::HasUpdateFeed();
  noFeed->SetVisible(!feed);
  checkbox->SetEnabled(feed);
}

void wndPreferences::OnSettings() {
  PrefFrameName = "wndPreferences";
  PrefToolbarName = "PreferencesToolbar";
}

bool wndPreferences::OnConstructToolbar(const fw::Ref<CocoaToolbar::NSToolbar>& toolbar) {
  using namespace CocoaToolbar;
  toolbar->SetAllowsUserCustomization(false);
  toolbar->SetDisplayMode(NSToolbar::NSToolbarDisplayMode::IconAndLabel);
  toolbar->SetDefaultItems(
      {NSToolbarFlexibleSpaceItemIdentifier(), kGeneralPage, kAdvancedPage, NSToolbarFlexibleSpaceItemIdentifier()});
  toolbar->SetAllowedItems({NSToolbarSpaceItemIdentifier(), NSToolbarFlexibleSpaceItemIdentifier(),
                            NSToolbarCustomizeToolbarItemIdentifier(), NSToolbarSeparatorItemIdentifier(),
                            kGeneralPage, kAdvancedPage});
  toolbar->SetSelectableItems({kGeneralPage, kAdvancedPage});
  ToolbarExtensions::AddButton(toolbar, kGeneralPage, Cocoa::NSImage::PreferencesGeneral(), Keywords::kGeneral(""),
                               "", "", false);
  ToolbarExtensions::AddButton(toolbar, kAdvancedPage, Cocoa::NSImage::Advanced(), Keywords::kAdvanced(""), "", "",
                               false);
  // Key and fallback match those in ppPrefs_Open. With different fallbacks, a first opening could
  // highlight one button and show the other page.
  toolbar->SetSelectedItemIdentifier(AppSettings::Prefs()->ValueOfKind(kLastSelectionKey, kGeneralPage).StringValue());
  return true;
}

void wndPreferences::OnToolbarActions(const std::string& identifier, const fw::Ref<Cocoa::NSMenuItem>&) {
  if (auto page = PageOf(identifier)) PanelFlipper(*page);
  // The identifier is stored rather than the page index, since OnConstructToolbar hands it back to
  // the toolbar as the selected item.
  AlertExtensions::Prefs()->SetValue(kLastSelectionKey, identifier);
}

void wndPreferences::OnClose() { AlertExtensions::Prefs()->Sync(false); }

void wndPreferences::ppPrefs_Open() {
  if (auto page = PageOf(AlertExtensions::Prefs()->ValueOfKind(kLastSelectionKey, kGeneralPage).StringValue()))
    PanelFlipper(*page);
}

// The page must be 0 or 1, as CreateControls makes separators for those alone and the lookup
// result is used at once.
void wndPreferences::PanelFlipper(int page) {
  auto panel = ppPrefs();
  // Hidden until the new page is set, so the old page isn't seen stretching with the window.
  panel->SetVisible(false);
  WindowExtensions::SmoothResize(*this, std::llround(Frame().Width), std::llround(sepArray(page)->GetBounds().Top),
                                 4);
  panel->SetValue(page);
  panel->SetVisible(true);
}

fw::Ref<fw::PagePanel> wndPreferences::ppPrefs() const { return ControlNamed<fw::PagePanel>("ppPrefs"); }

fw::Ref<fw::Separator> wndPreferences::sepArray(int index) const {
  return ControlNamed<fw::Separator>(SeparatorName(index));
}

fw::Ref<PreferenceCheckbox> wndPreferences::chkAutomaticUpdates() const {
  return ControlNamed<PreferenceCheckbox>("chkAutomaticUpdates");
}

fw::Ref<fw::Label> wndPreferences::lblNoUpdateFeed() const { return ControlNamed<fw::Label>("lblNoUpdateFeed"); }
