// Real alerts on GNUstep, run modally with the harness pressing their buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appkit/AppKitWrappers.h"
#include "appkit/controls/NSAlert.h"
#include "appkit/controls/NSButton.h"
#include "appkit/NSImage.h"
#include "appkit/NSView.h"
#include "appkit/NSWindow.h"
#include "appkit/testing/ModalHarness.h"
#include "bridge/Messaging.h"
#include "bridge/testing/PooledTest.h"
#include "foundation/NSString.h"
#include "framework/Exceptions.h"
#include "gui/Window.h"

namespace {

using appkit_testing::FindTextField;
using appkit_testing::ModalHarness;
using Cocoa::NSAlert;
using Cocoa::NSString;

constexpr const char* kSuppressionTitle = "Do not show this message again";

fw::Ref<NSString> Text(const std::string& text) { return NSString::CreateWithString(text); }

// Goes through the five-text constructor and leaves the last button out. In the cases below its OK
// answers 1 and its Cancel 0, while buttons added one by one answer codes of their own.
fw::Ref<NSAlert> OKCancelAlert(const std::string& informative = "Send it anyway?") {
  return fw::New<NSAlert>(Text("No description"), Text(informative), Text("OK"), Text("Cancel"), nullptr);
}

// The tests compare this count only with an earlier reading of the same object, so references held
// elsewhere do not matter as long as they stay.
uint64_t RetainCount(id object) { return Cocoa::Send<uint64_t>(object, "retainCount"); }

class ParentWindow : public fw::Window {
protected:
  void Layout(fw::WindowSettings& settings) override { settings.Title = "Parent"; }
};

class NSAlertTest : public Cocoa::PooledTest {
protected:
  void SetUp() override {
    Cocoa::RegisterAppKitWrappers();
    PooledTest::SetUp();
  }
};

// One run: the titles the harness presses in order, the code RunModal must answer and whether the
// check box ends up ticked. Pressing the check box does not end the run, so a case that ticks it
// needs a closing button after it.
struct RunCase {
  bool suppressionShown;
  std::vector<std::string> presses;
  int64_t code;
  bool ticked;
};

// The application's road: five strings, style, check box, run, check box read.
TEST_F(NSAlertTest, RunModalAnswersThePressedButtonAndTheCheckBoxKeepsItsState) {
  // The code follows the closing button alone. In the last case two presses are made, the check
  // box and then Cancel: RunModal answers 0, and the tick is kept although the alert was
  // cancelled.
  const RunCase cases[] = {
      {false, {"OK"}, 1, false},
      {false, {"Cancel"}, 0, false},
      {true, {"OK"}, 1, false},
      {true, {"Cancel"}, 0, false},
      {true, {kSuppressionTitle, "OK"}, 1, true},
      {true, {kSuppressionTitle, "Cancel"}, 0, true},
  };
  for (const RunCase& test : cases) {
    SCOPED_TRACE(test.presses.front() + (test.suppressionShown ? " with check box" : ""));
    auto alert = OKCancelAlert();
    alert->SetAlertStyle(NSAlert::Style::Critical);
    alert->SetShowsSuppressionButton(test.suppressionShown);
    EXPECT_EQ(NSAlert::Style::Critical, alert->AlertStyle());
    EXPECT_EQ(test.suppressionShown, alert->ShowsSuppressionButton());
    // RunModal returns only after a button has ended it, so the presses have to be in place before
    // the run starts.
    ModalHarness harness(test.presses);
    EXPECT_EQ(test.code, alert->RunModal());
    EXPECT_EQ(test.presses.size(), harness.Presses());
    // The check box is read in the cases that never showed it too: it exists all the same and is
    // then unticked.
    EXPECT_EQ(test.ticked, alert->SuppressionButton()->BooleanValue());
    // Our panel is the alert's window from its run on.
    if (test.suppressionShown) {
      EXPECT_EQ(harness.LastWindow(), alert->Window()->Id());
    }
    // Each read is a new wrapper of the one check box.
    auto first = alert->SuppressionButton(), second = alert->SuppressionButton();
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->Id(), second->Id());
  }
}

TEST_F(NSAlertTest, AddedButtonsAnswerTheirOwnCodesOnOurPanel) {
  auto alert = fw::New<NSAlert>(Text("Replace the file?"));
  alert->AddButtonWithTitle(Text("Replace"));
  auto keep = alert->AddButtonWithTitle(Text("Keep"));
  EXPECT_EQ("Keep", keep->Title());
  EXPECT_THROW(alert->AddButtonWithTitle(nullptr), fw::NilObjectException);
  auto accessory = fw::New<Cocoa::NSView>(Cocoa::NSRect{{0, 0}, {120, 30}});
  alert->SetAccessoryView(accessory);
  EXPECT_EQ(accessory->Id(), alert->AccessoryView()->Id());
  ModalHarness harness({"Keep"});
  // Added buttons count up from 1000 in the order of adding: Replace would answer 1000, Keep
  // answers 1001.
  EXPECT_EQ(1001, alert->RunModal());
  // Read after the run: the accessory sits directly in the content view of the panel that was
  // shown, not in some view between them.
  id content = Cocoa::Send<id>(harness.LastWindow(), "contentView");
  EXPECT_EQ(content, Cocoa::Send<id>(accessory->Id(), "superview"));
  alert->SetAccessoryView(nullptr);
  // A cleared accessory view reads as a wrapper whose Id is null, not as a null reference, so
  // callers have to test the Id.
  EXPECT_EQ(nullptr, alert->AccessoryView()->Id());
}

TEST_F(NSAlertTest, InformativeTextIsShownAsItStands) {
  // The kit's five-text constructor takes the informative text as a format. Handed over as it is,
  // "%@" or "%d" would be filled from arguments nobody passed, so these texts must come back
  // character for character.
  for (const std::string text : {"100% done", "%@ %d %s %n", "plain"}) {
    auto alert = OKCancelAlert(text);
    EXPECT_EQ(text, alert->InformativeText()->StringValue());
  }
  // The constructor accepts nil for the informative text and for the buttons, and the text then
  // reads as empty. The setters tested below raise on nil instead.
  auto alert = fw::New<NSAlert>(Text("Message only"), nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ("", alert->InformativeText()->StringValue());
  // And so it shows, on the kit's panel and on ours.
  for (const bool ownPanel : {false, true}) {
    auto shown = OKCancelAlert("50% off %@");
    // Showing the check box moves the run from the kit's panel to ours, so one flag covers both
    // ways of drawing the text.
    shown->SetShowsSuppressionButton(ownPanel);
    ModalHarness harness({"OK"});
    bool found = false;
    // The text has to be looked for while the panel is up, so the search runs in the hook before
    // the press that closes it.
    harness.BeforePress = [&](id window) {
      found = FindTextField(Cocoa::Send<id>(window, "contentView"), "50% off %@") != nullptr;
    };
    shown->RunModal();
    EXPECT_TRUE(found) << (ownPanel ? "our panel" : "the kit's panel");
  }
}

TEST_F(NSAlertTest, NilValuesRaiseBeforeSendingExceptTheAccessoryView) {
  auto alert = OKCancelAlert();
  EXPECT_THROW(alert->SetIcon(nullptr), fw::NilObjectException);
  EXPECT_THROW(alert->SetMessageText(nullptr), fw::NilObjectException);
  EXPECT_THROW(alert->SetInformativeText(nullptr), fw::NilObjectException);
  EXPECT_THROW(alert->SetHelpAnchor(nullptr), fw::NilObjectException);
  // The empty reference is spelled with its type so that the constructor taking one text is the
  // one called.
  EXPECT_THROW(fw::New<NSAlert>(fw::Ref<NSString>()), fw::NilObjectException);
  // The refused nil left the message of the constructor in place.
  EXPECT_EQ("No description", alert->MessageText()->StringValue());
  EXPECT_NO_THROW(alert->SetAccessoryView(nullptr));
}

// GNUstep's sheets block until they end; with the check box shown the sheet
// runs our panel. Either way the end reaches the wrapper that ran it.
TEST_F(NSAlertTest, TheSheetsEndReachesItsOwnWrapperWithCodeAndContext) {
  auto window = fw::Window::Create<ParentWindow>();
  for (const bool ownPanel : {false, true}) {
    SCOPED_TRACE(ownPanel ? "our panel" : "the kit's panel");
    auto first = OKCancelAlert(), second = OKCancelAlert();
    first->SetShowsSuppressionButton(ownPanel);
    second->SetShowsSuppressionButton(ownPanel);
    int firstContext = 0, secondContext = 0;
    std::vector<std::string> ends;
    // Builds an end handler for one alert. It captures a bare pointer, since a counted reference
    // stored in the alert's own event would keep the alert alive for good. The context is compared
    // by address alone; the integers behind it are never read.
    auto record = [&](const char* name, const fw::Ref<NSAlert>& self, void* context) {
      return [&ends, name, self = self.get(), context](const fw::Ref<NSAlert>& alert, int64_t code, void* info) {
        EXPECT_EQ(self->Id(), alert->Id());
        // The handler gets a new wrapper of the same native alert, so alerts have to be compared
        // by Id and not by wrapper address.
        EXPECT_NE(self, alert.get());
        EXPECT_EQ(context, info);
        ends.push_back(std::string(name) + " " + std::to_string(code));
      };
    };
    first->AlertDidEnd = record("first", first, &firstContext);
    second->AlertDidEnd = record("second", second, &secondContext);
    ModalHarness harness({"Cancel", "OK"});
    // This call returns once its sheet has ended. Cancel therefore goes to the first alert and OK
    // to the second, which gives "first 0" and then "second 1".
    first->RunSheet(window.get(), &firstContext);
    second->RunSheet(window.get(), &secondContext);
    EXPECT_EQ((std::vector<std::string>{"first 0", "second 1"}), ends);
  }
  window->Close();
}

TEST_F(NSAlertTest, TheHelpButtonAsksTheDelegate) {
  auto alert = OKCancelAlert();
  alert->SetShowsHelp(true);
  int asked = 0;
  // Capturing the alert by reference adds no count, so the alert does not own itself through its
  // event.
  alert->AlertShowHelp = [&](const fw::Ref<NSAlert>& asking) {
    EXPECT_EQ(alert->Id(), asking->Id());
    ++asked;
    return true;
  };
  // The help button leaves the alert running: the first press only raises the event, and the
  // second ends the run with 1.
  ModalHarness harness({"?", "OK"});
  EXPECT_EQ(1, alert->RunModal());
  EXPECT_EQ(1, asked);
}

TEST_F(NSAlertTest, DelegateMethodsCarryTheKitsEncodings) {
  auto alert = OKCancelAlert();
  id delegate = Cocoa::Send<id>(alert->Id(), "delegate");
  ASSERT_NE(nullptr, delegate);
  // Read from the left: no result, then self and the selector, then the alert, a 64-bit return
  // code and an untyped pointer. The kit calls by this layout, so a narrower code or a missing
  // argument would be misread.
  EXPECT_EQ("v@:@q^v", Cocoa::MethodTypeEncoding(delegate, "alertDidEnd:returnCode:contextInfo:"));
  // The C is the unsigned char that GNUstep uses for BOOL.
  EXPECT_EQ("C@:@", Cocoa::MethodTypeEncoding(delegate, "alertShowHelp:"));
  // The first delegate is still alive here, so a different address means that each of the two
  // alerts has a delegate of its own.
  EXPECT_NE(delegate, Cocoa::Send<id>(OKCancelAlert()->Id(), "delegate"));
}

// A gone wrapper leaves no delegate behind for the kit to call.
TEST_F(NSAlertTest, ADeadWrapperLeavesNothingToCall) {
  id native = nullptr;
  {
    auto alert = OKCancelAlert();
    alert->AlertDidEnd = [](const fw::Ref<NSAlert>&, int64_t, void*) { FAIL() << "raised after the wrapper died"; };
    // The extra reference keeps the native alert past the block, so that only the wrapper goes at
    // its end.
    native = Cocoa::Send<id>(alert->Id(), "retain");
  }
  EXPECT_EQ(nullptr, Cocoa::Send<id>(native, "delegate"));
  auto window = fw::Window::Create<ParentWindow>();
  ModalHarness harness({"OK"});
  // Runs the surviving native alert without a modal delegate. The single press shows that the
  // sheet really came up and ended, and the handler set above would fail the test if it were still
  // reached.
  Cocoa::Send<void>(native, "beginSheetModalForWindow:modalDelegate:didEndSelector:contextInfo:", window->Handle(),
                    nullptr, nullptr, nullptr);
  EXPECT_EQ(1u, harness.Presses());
  Cocoa::Send<void>(native, "release");
  window->Close();
}

// The check box and the accessory live as long as their alert.
TEST_F(NSAlertTest, TheAlertsOwnStateGoesWithIt) {
  // The alert is made without a wrapper, so the release below is the one that ends it.
  id native = Cocoa::NSObject::Initialize(Cocoa::NSObject::Allocate("NSAlert"));
  // The test holds its own reference to the check box, otherwise its count could not be read once
  // the alert is gone.
  id checkBox = Cocoa::Send<id>(Cocoa::Send<id>(native, "suppressionButton"), "retain");
  auto accessory = fw::New<Cocoa::NSView>(Cocoa::NSRect{{0, 0}, {10, 10}});
  Cocoa::Send<void>(native, "setAccessoryView:", accessory->Id());
  // The check box is made once: a later read answers the same object, also after an accessory view
  // was set.
  EXPECT_EQ(checkBox, Cocoa::Send<id>(native, "suppressionButton"));
  // Both counts are taken right before the release, so a drop of exactly one is the alert's own
  // reference: none leaked and none given back twice.
  const uint64_t checkBoxCount = RetainCount(checkBox), accessoryCount = RetainCount(accessory->Id());
  Cocoa::Send<void>(native, "release");
  EXPECT_EQ(checkBoxCount - 1, RetainCount(checkBox));
  EXPECT_EQ(accessoryCount - 1, RetainCount(accessory->Id()));
  Cocoa::Send<void>(checkBox, "release");
}

} // namespace
