// The message box through a recording dialog responder, and the remembered
// OK/Cancel alert on real GNUstep with the harness pressing its buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appkit/AppKitWrappers.h"
#include "appkit/testing/ModalHarness.h"
#include "bridge/AutoreleasePool.h"
#include "bridge/Messaging.h"
#include "bridge/testing/PooledTest.h"
#include "diagnostics/Alerts.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "gui/NativeDialogs.h"
#include "gui/Window.h"
#include "settings/AppSettings.h"
#include "settings/KyrSmartPreferences.h"

namespace {

using appkit_testing::FindButton;
using appkit_testing::FindTextField;
using appkit_testing::ModalHarness;

// The check box's title serves twice: in a list of presses it makes the harness tick the box, and
// FindButton looks the box up by it.
constexpr const char* kSuppressionTitle = "Do not show this message again";

class ParentWindow : public fw::Window {
protected:
  void Layout(fw::WindowSettings& settings) override { settings.Title = "Parent"; }
};

class RecordingResponder : public fw::DialogResponder {
public:
  fw::Ref<fw::FolderItem> OpenFile(const fw::OpenFileDialog&, const fw::Window*) override { return nullptr; }
  fw::Ref<fw::FolderItem> SelectFolder(const fw::SelectFolderDialog&, const fw::Window*) override { return nullptr; }
  fw::Ref<fw::FolderItem> SaveFile(const fw::SaveFileDialog&, const fw::Window*) override { return nullptr; }
  // Keeps a copy of each dialog, since the reference may not outlive the call, and answers 0, the
  // index of the first button.
  int ShowMessage(const fw::MessageDialog& dialog, const fw::Window* parent) override {
    Shown.push_back(dialog);
    Parents.push_back(parent);
    return 0;
  }
  std::vector<fw::MessageDialog> Shown;
  std::vector<const fw::Window*> Parents;
};

class AlertsTest : public Cocoa::PooledTest {
protected:
  void SetUp() override {
    Cocoa::RegisterAppKitWrappers();
    PooledTest::SetUp();
  }
  // Runs the dialog with the key while the harness presses `presses`; the
  // answer, and whether the check box was on the panel.
  static bool Ask(const std::string& key, std::vector<std::string> presses, size_t* pressed = nullptr,
                  bool* checkBoxShown = nullptr) {
    // The presses are set up before the alert opens, because the alert's modal loop blocks this
    // function until a button ends it.
    ModalHarness harness(std::move(presses));
    // Looks for the check box while the panel is still up, just before a press. If no alert opens,
    // the hook does not run and *checkBoxShown keeps the caller's value.
    harness.BeforePress = [&](id window) {
      if (checkBoxShown)
        *checkBoxShown = FindButton(Cocoa::Send<id>(window, "contentView"), kSuppressionTitle) != nullptr;
    };
    const bool answer = AlertExtensions::AlertOKCancelDialog("Send the report?", "It has no description.", "Submit",
                                                             "Cancel", true, key);
    // A count of 0 tells the caller that the answer came without an alert.
    if (pressed) *pressed = harness.Presses();
    return answer;
  }
};

// Two boxes, one without and one with a parent, must reach the responder in call order with the
// same button and message. The "%" in "100% full" must come through as plain text.
TEST_F(AlertsTest, TheMessageBoxShowsOneOKButtonWithinItsParent) {
  auto responder = fw::New<RecordingResponder>();
  fw::ScopedDialogResponder scope(responder);
  auto window = fw::Window::Create<ParentWindow>();
  modAlerts::MessageBox("Could not save", "The disk is full.", nullptr);
  modAlerts::MessageBox("Could not save", "100% full", window.get());
  // Fatal on a mismatch, because the checks below index the second dialog.
  ASSERT_EQ(2u, responder->Shown.size());
  for (const fw::MessageDialog& dialog : responder->Shown) {
    EXPECT_EQ(std::vector<std::string>{"OK"}, dialog.Buttons);
    EXPECT_EQ("Could not save", dialog.Message);
    EXPECT_EQ("", dialog.Title);
  }
  EXPECT_EQ("100% full", responder->Shown[1].Explanation);
  EXPECT_EQ((std::vector<const fw::Window*>{nullptr, window.get()}), responder->Parents);
  window->Close();
}

// The message box, and any message within an open window, is the window's
// sheet; the button pressed on the sheet comes back.
TEST_F(AlertsTest, AMessageWithinAParentIsItsSheetAndAnswersTheButtonPressed) {
  auto window = fw::Window::Create<ParentWindow>();
  // Filled while each sheet is up, because the link between sheet and window ends with the alert.
  std::vector<id> shown, attached, parents;
  // The presses are used in order: "OK" ends the message box and "Replace" ends the question after
  // it.
  ModalHarness harness({"OK", "Replace"});
  harness.BeforePress = [&](id alert) {
    shown.push_back(alert);
    attached.push_back(Cocoa::Send<id>(window->Handle(), "attachedSheet"));
    parents.push_back(Cocoa::Send<id>(alert, "parentWindow"));
  };
  modAlerts::MessageBox("Could not save", "The disk is full.", window.get());
  fw::MessageDialog question;
  question.Message = "Replace the file?";
  question.Buttons = {"Keep", "Replace", "Cancel"};
  // The answer is the pressed button's index in Buttons: "Replace" is the second of three, so 1.
  EXPECT_EQ(1, fw::NativeDialogs().ShowMessage(question, window.get()));
  ASSERT_EQ(2u, harness.Presses());
  // At both presses the window on screen was the very sheet attached to the parent.
  EXPECT_EQ(shown, attached);
  EXPECT_EQ(parents, std::vector<id>(2, window->Handle()));
  // Once ended, the sheet has left its window.
  EXPECT_EQ(nullptr, Cocoa::Send<id>(window->Handle(), "attachedSheet"));
  window->Close();
}

TEST_F(AlertsTest, AnEmptyKeyAsksEveryTimeWithoutTheCheckBox) {
  // Starts as true, so the check below also fails if the hook never ran.
  bool checkBoxShown = true;
  EXPECT_TRUE(Ask("", {"Submit"}, nullptr, &checkBoxShown));
  EXPECT_FALSE(checkBoxShown);
  EXPECT_FALSE(Ask("", {"Cancel"}));
  // Asked a third time after a Cancel, the alert returns the new press, so neither earlier answer
  // was kept.
  EXPECT_TRUE(Ask("", {"Submit"}));
}

// One run of the alert: the presses to make, the answer they must give, and whether that answer
// must be in the preferences afterwards.
struct RememberCase {
  const char* key;
  std::vector<std::string> presses;
  bool answer;
  bool stored;
};

TEST_F(AlertsTest, ATickedAnswerIsStoredAndReturnedLaterWithoutAsking) {
  const RememberCase cases[] = {
      {"AlertsTest.OKUnticked", {"Submit"}, true, false},
      {"AlertsTest.CancelUnticked", {"Cancel"}, false, false},
      {"AlertsTest.OKTicked", {kSuppressionTitle, "Submit"}, true, true},
      {"AlertsTest.CancelTicked", {kSuppressionTitle, "Cancel"}, false, true},
  };
  for (const RememberCase& test : cases) {
    SCOPED_TRACE(test.key);
    // Clears what an interrupted earlier run may have left, which would otherwise suppress the
    // alert.
    AlertExtensions::Prefs()->Remove(test.key);
    bool checkBoxShown = false;
    EXPECT_EQ(test.answer, Ask(test.key, test.presses, nullptr, &checkBoxShown));
    EXPECT_TRUE(checkBoxShown);
    // The nil default tells a missing value from a stored false, which is what a ticked Cancel
    // leaves.
    const fw::Variant stored = AlertExtensions::Prefs()->Value(test.key, fw::Variant());
    EXPECT_EQ(test.stored, !stored.IsNil());
    if (test.stored) {
      EXPECT_EQ(test.answer, stored.BooleanValue());
      // 99 is a count this test cannot produce, so the 0 below must have been written by Ask.
      size_t pressed = 99;
      // The harness is given the opposite button. Should the alert open after all, both the answer
      // and the press count would be wrong.
      EXPECT_EQ(test.answer, Ask(test.key, {test.answer ? "Cancel" : "Submit"}, &pressed));
      EXPECT_EQ(0u, pressed);
    }
    AlertExtensions::Prefs()->Remove(test.key);
  }
}

// Checks that the alert leaves no reference to its check box behind, by holding one retain of its
// own and reading the count once the alert is over.
TEST_F(AlertsTest, TheRemembersCheckBoxGoesWithItsAlert) {
  AlertExtensions::Prefs()->Remove("AlertsTest.CheckBox");
  id checkBox = nullptr;
  {
    // Drained at the end of this block, after the harness has gone, so that autoreleased
    // references are given up before the count is read.
    Cocoa::AutoreleasePool pool;
    ModalHarness harness({"Submit"});
    harness.BeforePress = [&](id window) {
      checkBox = FindButton(Cocoa::Send<id>(window, "contentView"), kSuppressionTitle);
      // Without this retain the pointer could dangle by the time the count is read.
      Cocoa::Send<id>(checkBox, "retain"); // this test's own count
    };
    AlertExtensions::AlertOKCancelDialog("Send the report?", "", "Submit", "Cancel", false, "AlertsTest.CheckBox");
  }
  ASSERT_NE(nullptr, checkBox);
  // Only the test's count is left once the alert has gone.
  EXPECT_EQ(1u, Cocoa::Send<uint64_t>(checkBox, "retainCount"));
  // Balances the retain made in the hook.
  Cocoa::Send<void>(checkBox, "release");
}

TEST_F(AlertsTest, AValueStoredElsewhereCountsAsTheAnswer) {
  const std::string key = "AlertsTest.StoredElsewhere";
  // Written through the application's own store, not the alert's. The stored true must win over
  // the Cancel the harness holds ready, with no press made.
  AppSettings::Prefs()->SetValue(key, true);
  size_t pressed = 99;
  EXPECT_TRUE(Ask(key, {"Cancel"}, &pressed));
  EXPECT_EQ(0u, pressed);
  AlertExtensions::Prefs()->Remove(key);
}

// What is stored under the key as another kind than a Boolean (by hand, say)
// is no answer: the alert asks, and reports nothing.
TEST_F(AlertsTest, AValueOfAnotherKindIsNoAnswer) {
  // Tries a dictionary and an array of Booleans. The array shows that Boolean elements are not
  // enough; the value itself must be a Boolean.
  const std::string key = "AlertsTest.OtherKind";
  for (const fw::Variant& stored : {fw::Variant(fw::New<fw::Dictionary>(fw::Dictionary{{"a", "b"}})),
                                    fw::Variant::Array(fw::Variant::TypeBoolean, {true})}) {
    SCOPED_TRACE(stored.VarType());
    AppSettings::Prefs()->SetValue(key, stored);
    size_t pressed = 99;
    // The answer is the pressed Cancel and the count is 1, so the alert really did open.
    EXPECT_FALSE(Ask(key, {"Cancel"}, &pressed));
    EXPECT_EQ(1u, pressed);
  }
  AlertExtensions::Prefs()->Remove(key);
}

TEST_F(AlertsTest, TheInformativeTextIsShownAsItStands) {
  // Runs once without and once with a key, so that both the plain alert and the one with the check
  // box are covered. The text holds format specifiers with no arguments to match.
  for (const std::string key : {"", "AlertsTest.Percent"}) {
    ModalHarness harness({"OK"});
    bool shown = false;
    harness.BeforePress = [&](id window) {
      shown = FindTextField(Cocoa::Send<id>(window, "contentView"), "50% %@ %d") != nullptr;
    };
    EXPECT_TRUE(AlertExtensions::AlertOKCancelDialog("Message", "50% %@ %d", "OK", "Cancel", false, key));
    EXPECT_TRUE(shown) << "key \"" << key << "\"";
  }
}

// Bytes that are not UTF-8 (a Linux file name may hold them) are shown
// replaced; the alert still asks.
TEST_F(AlertsTest, ATextThatIsNotUTF8IsShownWithReplacementCharacters) {
  // The byte 0xFF cannot occur in UTF-8, so it must appear as the one character U+FFFD between the
  // unchanged words.
  const std::string key = "AlertsTest.BadText";
  AlertExtensions::Prefs()->Remove(key);
  ModalHarness harness({"OK"});
  id shown = nullptr;
  harness.BeforePress = [&](id window) {
    shown = FindTextField(Cocoa::Send<id>(window, "contentView"), "bad \uFFFD text");
  };
  EXPECT_TRUE(AlertExtensions::AlertOKCancelDialog("Message", "bad \xFF text", "OK", "Cancel", false, key));
  EXPECT_EQ(1u, harness.Presses());
  EXPECT_NE(shown, nullptr);
  AlertExtensions::Prefs()->Remove(key);
}

// Repeated calls give the same object, which is distinct from the application's store. A value
// written through one is still read through the other.
TEST_F(AlertsTest, PrefsIsOneStoreSharingTheApplicationsDomain) {
  EXPECT_EQ(AlertExtensions::Prefs().get(), AlertExtensions::Prefs().get());
  EXPECT_NE(AppSettings::Prefs().get(), AlertExtensions::Prefs().get());
  AlertExtensions::Prefs()->SetValue("AlertsTest.Shared", "page");
  EXPECT_EQ("page", AppSettings::Prefs()->Value("AlertsTest.Shared", "").StringValue());
  AlertExtensions::Prefs()->Remove("AlertsTest.Shared");
}

} // namespace
