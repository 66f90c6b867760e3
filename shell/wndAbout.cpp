/*
 * Builds a small fixed-size window whose labels and logo are created by name and later found again
 * by the same names. Layout fills in the window's settings, and CreateControls adds and places the
 * controls. The version label gets its final text at the end of that step, through
 * lblVersion_Open. The accessors keep no pointers of their own, so a control renamed at its
 * creation must be renamed in its accessor too.
 */
#include "shell/wndAbout.h"

#include "settings/AppSettings.h"
#include "shell/ApplicationMenuCommands.h"
#include "shell/CanvasLogo.h"
#include "shell/MainMenubar.h"

namespace {

constexpr const char* kCopyright = "Copyright \u00a9 2026 the Lorewright authors.\nFree software under the GNU GPL.";

// Shared by CreateControls and lblArray(), so both build the same name: index 1 gives "lblArray1".
std::string LabelName(int index) { return "lblArray" + std::to_string(index); }

} // namespace

void wndAbout::Layout(fw::WindowSettings& settings) {
  settings.Title = MenuItemAbout::LocalizedText();
  settings.Width = 285;
  settings.Height = 200;
  settings.Resizeable = false;
  settings.CloseButton = true;
  settings.MinimizeButton = settings.MaximizeButton = false;
  settings.Visible = true; // modeless, and no dialog of the window it opens from
  settings.Menus = MainMenubar::Shared();
}

void wndAbout::CreateControls() {
  // Transparent and out of the focus order.
  auto logo = fw::New<CanvasLogo>("cvsLogo");
  Add(logo);
  logo->SetBounds({110, 20, 64, 64});

  auto name = fw::New<fw::Label>(LabelName(0), "Lorewright");
  Add(name);
  name->SetBounds({20, 96, 245, 20});
  name->SetAnchors({true, true, true, false});
  name->SetFont(false, true);
  name->SetCentred(true);

  auto copyright = fw::New<fw::Label>(LabelName(1), kCopyright);
  Add(copyright);
  copyright->SetBounds({20, 146, 245, 34});
  copyright->SetAnchors({true, false, true, true});
  copyright->SetFont(true, false);
  copyright->SetCentred(true);
  copyright->SetWraps(true);

  // This text is a placeholder, replaced by the lblVersion_Open call below.
  auto version = fw::New<fw::Label>("lblVersion", "Version #.#b#");
  Add(version);
  version->SetBounds({20, 120, 245, 14});
  version->SetAnchors({true, true, true, false});
  version->SetFont(true, false);
  version->SetCentred(true);
  lblVersion_Open(*version);
}

void wndAbout::AddMenuHandlers() {
  // The handler captures this window, so it must not run after the window is gone.
  AddMenuHandler("FileClose", [this] { return _FileClose_Action(); });
}

fw::Ref<CanvasLogo> wndAbout::cvsLogo() const { return ControlNamed<CanvasLogo>("cvsLogo"); }

fw::Ref<fw::Label> wndAbout::lblArray(int index) const { return ControlNamed<fw::Label>(LabelName(index)); }

fw::Ref<fw::Label> wndAbout::lblVersion() const { return ControlNamed<fw::Label>("lblVersion"); }

void wndAbout::lblVersion_Open(fw::Label& label) { label.SetText(kVersion() + " " + AppSettings::PrettyVersion()); }

bool wndAbout::_FileClose_Action() {
  Close();
  return true;
}
