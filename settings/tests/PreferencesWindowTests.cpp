// The preferences window and its check box, on the application's own
// preferences domain (isolated by scripts/test).
#include "settings/wndPreferences.h"

#include "foundation/workspace/Wrappers.h"
#include "bridge/AutoreleasePool.h"
#include "bridge/Messaging.h"
#include "bridge/testing/IsolatedDefaults.h"
#include "bridge/testing/PooledTest.h"
#include "framework/Date.h"
#include "gui/tests/GuiTestApp.h"
#include "settings/AppSettings.h"
#include "settings/KyrSmartPreferences.h"
#include "settings/UpdateChecker.h"
#include "settings/tests/ToolbarClick.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace {

const std::string kSelection = "LastPrefSelection";
const std::string kCheckForUpdates = "KUCheckForUpdatesAtStartUp";

KyrSmartPreferences& Prefs() { return *AppSettings::Prefs(); }

bool Stored(const std::string& key) { return !Prefs().Value(key, {}).IsNil(); }

using settings_testing::ClickToolbarItem;

// A build with an update feed unless a test says otherwise (nothing is
// asked of it here).
class PreferencesWindowTest : public Cocoa::PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    Cocoa::RegisterWrappers(); // and the platform's stand-ins, as the application starts
    if (Cocoa::IsolatedDefaultsFolder().empty()) GTEST_SKIP() << Cocoa::kNotIsolated;
    Forget();
    mChecker = std::exchange(AppSettings::UpdateChecker,
                             fw::New<Tarnel::UpdateChecker>("https://updates.lorewright.example/feed.plist"));
  }
  void TearDown() override {
    if (!IsSkipped()) {
      AppSettings::UpdateChecker = mChecker;
      Forget();
    }
    PooledTest::TearDown();
  }
  fw::Ref<Tarnel::UpdateChecker> mChecker;
  static void Forget() {
    Prefs().Remove(kSelection);
    Prefs().Remove(kCheckForUpdates);
    Prefs().Sync(false);
  }
};

TEST_F(PreferencesWindowTest, FirstOpeningShowsGeneralAtItsHeightAndWritesNothing) {
  auto window = wndPreferences::Shared();
  EXPECT_EQ(wndPreferences::Shared(), window);
  EXPECT_EQ(window->Title(), "Preferences");
  EXPECT_FALSE(window->Resizeable());
  EXPECT_FALSE(window->HasMaximizeButton());
  EXPECT_EQ(window->ppPrefs()->Value(), 0);
  EXPECT_EQ(window->Frame().Height, 84);
  EXPECT_EQ(window->Frame().Width, 600);
  EXPECT_TRUE(window->ppPrefs()->Visible());
  EXPECT_FALSE(window->sepArray(0)->Visible());

  ASSERT_TRUE(window->Toolbar);
  EXPECT_EQ(Cocoa::Send<id>(window->Handle(), "toolbar"), window->Toolbar->Id());
  EXPECT_EQ(window->Toolbar->SelectedItemIdentifier(), "PrefsGeneral");
  EXPECT_FALSE(window->Toolbar->AllowsUserCustomization());
  std::vector<std::string> labels;
  for (const auto& item : window->Toolbar->Items()) labels.push_back(item->ItemLabel());
  EXPECT_EQ(labels, (std::vector<std::string>{"", "General", "Advanced", ""}));

  auto checkbox = window->chkAutomaticUpdates();
  EXPECT_EQ(checkbox->Caption(), "Automatically Check For Updates");
  EXPECT_FALSE(checkbox->Value());
  EXPECT_FALSE(checkbox->SettingDefaultValue);
  EXPECT_FALSE(Prefs().IsDirty());
  EXPECT_FALSE(Stored(kSelection));
  EXPECT_FALSE(Stored(kCheckForUpdates));
  window->Close();
}

TEST_F(PreferencesWindowTest, TheChosenPageResizesAndIsShownAgainAtTheNextOpening) {
  {
    Cocoa::AutoreleasePool events; // what the window's events left behind goes before it reopens
    auto window = wndPreferences::Shared();
    const fw::Bounds before = window->Frame();
    ClickToolbarItem(*window, "PrefsAdvanced");
    EXPECT_EQ(window->ppPrefs()->Value(), 1);
    const fw::Bounds after = window->Frame();
    EXPECT_EQ(after.Height, 312);
    // The top edge and the left edge stay put.
    EXPECT_EQ(after.Left, before.Left);
    EXPECT_EQ(after.Top, before.Top);
    EXPECT_EQ(Prefs().Value(kSelection, {}).StringValue(), "PrefsAdvanced");
    window->Close();
    EXPECT_FALSE(Prefs().IsDirty()); // closing synchronises
  }
  auto reopened = wndPreferences::Shared();
  EXPECT_EQ(reopened->ppPrefs()->Value(), 1);
  EXPECT_EQ(reopened->Frame().Height, 312);
  EXPECT_EQ(reopened->Toolbar->Items().size(), 4u);
  EXPECT_EQ(reopened->Toolbar->SelectedItemIdentifier(), "PrefsAdvanced");
  reopened->Close();
}

TEST_F(PreferencesWindowTest, ToolbarActionsSwitchKnownPagesAndRememberEveryIdentifier) {
  struct Case {
    std::string identifier;
    int page;
    double height;
  };
  auto window = wndPreferences::Shared();
  for (const Case& c : {Case{"prefsADVANCED", 1, 312}, Case{"Elsewhere", 1, 312}, Case{"PREFSGENERAL", 0, 84}}) {
    window->Toolbar->ActionHandler(c.identifier, nullptr);
    EXPECT_EQ(window->ppPrefs()->Value(), c.page) << c.identifier;
    EXPECT_EQ(window->Frame().Height, c.height) << c.identifier;
    EXPECT_EQ(Prefs().Value(kSelection, {}).StringValue(), c.identifier);
  }
  window->Close();
}

TEST_F(PreferencesWindowTest, AnUnknownRememberedPageKeepsTheDesignedPageAndHeight) {
  Prefs().SetValue(kSelection, "Elsewhere");
  Prefs().Sync(false);
  auto window = wndPreferences::Shared();
  EXPECT_EQ(window->ppPrefs()->Value(), 0);
  EXPECT_EQ(window->Frame().Height, 400);
  EXPECT_EQ(window->Toolbar->SelectedItemIdentifier(), "");
  EXPECT_FALSE(Prefs().IsDirty());
  window->Close();
}

// A remembered page that is no text, or a check box value that is neither a
// Boolean, a number nor a text, is as none (one written by hand, say): the
// window opens on General at its height with the box unchecked, reports
// nothing and writes nothing. A number or a text is the box's value, as it
// converts.
TEST_F(PreferencesWindowTest, StoredValuesOfAnotherKindAreAsNone) {
  auto& errors = fw::testing::GuiTestApp::Get().Errors;
  errors.clear();
  const struct {
    fw::Variant selection, checkForUpdates;
    bool checked;
  } cases[] = {
      {fw::New<fw::Dictionary>(fw::Dictionary{{"a", "b"}}), fw::New<fw::Dictionary>(fw::Dictionary{{"x", "y"}}), false},
      {7, "True", true},
      {fw::Variant::Array(fw::Variant::TypeString, {"PrefsAdvanced"}), fw::New<fw::Date>(2024, 3, 5, 14, 7, 9), false},
      {true, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.checkForUpdates.VarType());
    Cocoa::AutoreleasePool events; // what the window's events left behind goes before it reopens
    Prefs().SetValue(kSelection, c.selection);
    Prefs().SetValue(kCheckForUpdates, c.checkForUpdates);
    Prefs().Sync(false);
    auto window = wndPreferences::Shared();
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(window->ppPrefs()->Value(), 0);
    EXPECT_EQ(window->Frame().Height, 84);
    EXPECT_EQ(window->Toolbar->SelectedItemIdentifier(), "PrefsGeneral");
    EXPECT_EQ(window->chkAutomaticUpdates()->Value(), c.checked);
    EXPECT_FALSE(Prefs().IsDirty());
    window->Close();
  }
}

TEST_F(PreferencesWindowTest, TheCheckBoxShowsTheStoredValueAndStoresOnlyTheUsersChanges) {
  Prefs().SetValue(kCheckForUpdates, true);
  Prefs().Sync(false);
  auto window = wndPreferences::Shared();
  auto checkbox = window->chkAutomaticUpdates();
  EXPECT_TRUE(checkbox->Value());
  EXPECT_FALSE(Prefs().IsDirty());

  int actions = 0;
  checkbox->Action = [&actions] { ++actions; };
  checkbox->Press();
  EXPECT_FALSE(checkbox->Value());
  EXPECT_EQ(Prefs().Value(kCheckForUpdates, {}), fw::Variant(false));
  EXPECT_TRUE(Prefs().IsDirty());
  checkbox->Press();
  EXPECT_EQ(Prefs().Value(kCheckForUpdates, {}), fw::Variant(true));
  EXPECT_EQ(actions, 2);
  window->Close();
  EXPECT_FALSE(Prefs().IsDirty());
}

// A build without an update feed cannot check: the box shows the stored
// value but takes no click, and the line above it says why. With a feed the
// line is hidden and a click stores the new value.
TEST_F(PreferencesWindowTest, WithoutAnUpdateFeedTheCheckBoxIsOffAndALineSaysWhy) {
  for (const bool feed : {false, true}) {
    SCOPED_TRACE(feed ? "a feed" : "no feed");
    Cocoa::AutoreleasePool events; // what the window's events left behind goes before it reopens
    AppSettings::UpdateChecker = fw::New<Tarnel::UpdateChecker>(feed ? "https://updates.lorewright.example/feed.plist" : "");
    Prefs().SetValue(kCheckForUpdates, true);
    Prefs().Sync(false);
    auto window = wndPreferences::Shared();
    auto checkbox = window->chkAutomaticUpdates();
    EXPECT_TRUE(checkbox->Value());
    EXPECT_EQ(checkbox->Enabled(), feed);
    EXPECT_EQ(window->lblNoUpdateFeed()->Visible(), !feed);
    EXPECT_EQ(window->lblNoUpdateFeed()->Text(), "This build of Lorewright has no update feed.");
    // The line stands above the box, within the General page's height.
    const fw::Bounds line = window->lblNoUpdateFeed()->GetBounds();
    EXPECT_GE(line.Top, 0);
    EXPECT_LE(line.Top + line.Height, checkbox->GetBounds().Top);
    checkbox->Press();
    EXPECT_EQ(checkbox->Value(), !feed);
    EXPECT_EQ(Prefs().Value(kCheckForUpdates, {}), fw::Variant(!feed));
    EXPECT_EQ(Prefs().IsDirty(), feed);
    window->Close();
  }
}

// A check box of its own, on a window of its own.
class CheckboxWindow : public fw::Window {
public:
  explicit CheckboxWindow(std::string key) : mKey(std::move(key)) {}
  fw::Ref<PreferenceCheckbox> Box = fw::New<PreferenceCheckbox>("Box", "Box");
  std::vector<std::string> Events;

protected:
  void Layout(fw::WindowSettings& settings) override { settings.Title = "Check box"; }
  void CreateControls() override {
    Add(Box);
    Box->DefaultsName = mKey;
    Box->SetValue(true); // designed checked; nothing handles it yet
    Box->Open = [this] { Events.push_back("Open " + std::to_string(Box->Value())); };
    Box->Action = [this] { Events.push_back("Action " + std::to_string(Box->Value())); };
  }

private:
  std::string mKey;
};

TEST_F(PreferencesWindowTest, ACheckBoxRaisesItsOwnEventsAndStoresNothingWithoutAKey) {
  Prefs().SetValue(kCheckForUpdates, false);
  Prefs().Sync(false);
  auto bound = fw::Window::Create<CheckboxWindow>(kCheckForUpdates);
  // Open comes before loading; loading the stored False raises no Action.
  EXPECT_EQ(bound->Events, std::vector<std::string>{"Open 1"});
  EXPECT_FALSE(bound->Box->Value());
  EXPECT_FALSE(Prefs().IsDirty());
  bound->Close();

  auto unbound = fw::Window::Create<CheckboxWindow>("");
  EXPECT_TRUE(unbound->Box->Value()); // the designed state
  unbound->Box->Press();
  EXPECT_EQ(unbound->Events, (std::vector<std::string>{"Open 1", "Action 0"}));
  EXPECT_FALSE(Prefs().IsDirty());
  EXPECT_EQ(Prefs().Value(kCheckForUpdates, {}), fw::Variant(false));
  unbound->Close();
}

// The toolbar button of a page.
id PageButton(const wndPreferences& window, const std::string& identifier) {
  for (const auto& item : window.Toolbar->Items())
    if (item->ItemIdentifier() == identifier) return Cocoa::Send<id>(item->Id(), "_backView");
  ADD_FAILURE() << "no toolbar item " << identifier;
  return nullptr;
}

// The colour a button draws in its corner, beside its image and label.
std::array<double, 3> CornerColour(id button) {
  const auto bounds = Cocoa::Send<Cocoa::NSRect>(button, "bounds");
  id bitmap = Cocoa::Send<id>(button, "bitmapImageRepForCachingDisplayInRect:", bounds);
  Cocoa::Send<void>(button, "cacheDisplayInRect:toBitmapImageRep:", bounds, bitmap);
  id colour = Cocoa::Send<id>(Cocoa::Send<id>(bitmap, "colorAtX:y:", int64_t{4}, int64_t{4}),
                              "colorUsingColorSpaceName:", std::string("NSCalibratedRGBColorSpace"));
  return {Cocoa::Send<double>(colour, "redComponent"), Cocoa::Send<double>(colour, "greenComponent"),
          Cocoa::Send<double>(colour, "blueComponent")};
}

TEST_F(PreferencesWindowTest, TheToolbarFitsWithoutAnOverflowMarkAndHighlightsTheSelectedPage) {
  auto window = wndPreferences::Shared();
  id toolbarView = Cocoa::Send<id>(window->Toolbar->Id(), "_toolbarView");
  id overflowMark = Cocoa::Send<id>(toolbarView, "valueForKey:", std::string("_clippedItemsMark"));
  EXPECT_TRUE(!Cocoa::Send<id>(overflowMark, "superview") ||
              Cocoa::Send<bool>(overflowMark, "isHiddenOrHasHiddenAncestor"))
      << "the overflow mark shows though both pages fit";

  // What the kit does for a click on a page's button.
  for (const auto& [chosen, other] : {std::pair{"PrefsAdvanced", "PrefsGeneral"}, {"PrefsGeneral", "PrefsAdvanced"}}) {
    Cocoa::Send<void>(PageButton(*window, chosen), "performClick:", nullptr);
    EXPECT_EQ(window->Toolbar->SelectedItemIdentifier(), chosen);
    EXPECT_EQ(window->ppPrefs()->Value(), std::string(chosen) == "PrefsGeneral" ? 0 : 1);
    EXPECT_NE(CornerColour(PageButton(*window, chosen)), CornerColour(PageButton(*window, other)))
        << chosen << " is not highlighted";
  }
  window->Close();
}

} // namespace
