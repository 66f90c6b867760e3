// Every member of the native controls and alerts that takes an object, called
// with Nil, every count called with -1 and a number past 32 bits, and every
// text, number or rect called with the sweep's odd values, on controls whose
// native control is open in a window.
#include <functional>
#include <string>
#include <vector>

#include "appkit/NSAttributedString.h"
#include "appkit/NSEvent.h"
#include "appkit/NSImage.h"
#include "appkit/NSMenuItem.h"
#include "appkit/NSView.h"
#include "appkit/controls/NSAlert.h"
#include "appkit/controls/NSButton.h"
#include "appkit/controls/NSSearchField.h"
#include "appkit/controls/tests/ControlTesting.h"
#include "appkit/tests/TextTesting.h"
#include "bridge/services/NSError.h"
#include "bridge/testing/Sweep.h"
#include "foundation/NSFormatter.h"
#include "foundation/NSString.h"
#include "gui/Picture.h"

namespace Cocoa {
namespace {

using Sweep::Expect;

// Adds no state to ControlTest. Each test builds its own controls, window and alert, so whatever a
// row leaves on them can reach only later rows of the same test.
class ControlsSweepTest : public controls_testing::ControlTest {};

// Collects named rows, each pairing a call with the outcome it must have. A plain row checks just
// that outcome; a row that clears an object also reads the property back, to see that the nil
// arrived.
TEST_F(ControlsSweepTest, ControlsAndAlerts) {
  auto button = fw::New<NSButton>("Sweep");
  auto field = fw::New<NSSearchField>("Search");
  // The controls go into a window before the Ids are checked, because the rows are about native
  // controls: without an Id on both, the test stops here.
  auto window = fw::Window::Create<controls_testing::ControlWindow>(std::vector<fw::Ref<fw::Control>>{button, field});
  ASSERT_TRUE(button->Id() && field->Id());
  auto alert = fw::New<NSAlert>();
  // The literals are typed to suit the native parameters, such as a double for the timestamp and
  // an unsigned short for the key code.
  NSEvent event(Send<id>(CachedClass<"NSEvent">(),
                         "keyEventWithType:location:modifierFlags:timestamp:windowNumber:context:characters:"
                         "charactersIgnoringModifiers:isARepeat:keyCode:",
                         10u, NSPoint{3, 4}, 0ul, 0.0, 0l, nullptr, std::string("a"), std::string("a"), false,
                         (unsigned short)0),
                false);
  // The lambdas below capture the locals by reference, so Run must be called while those are still
  // in scope.
  Sweep::Table table;
  // The empty Ref names NSControl as its type, so the argument still says which kind of object is
  // absent; a bare nullptr could not.
  table.Row("NSEvent::LocationLocalToNSView(control)", Expect::NilObject,
            [&] { event.LocationLocalToNSView(fw::Ref<NSControl>(), true); })
      .Row("NSControl::DrawCell", Expect::NilObject, [&] { button->DrawCell(nullptr); })
      .Row("NSControl::DrawCellInside", Expect::NilObject, [&] { button->DrawCellInside(nullptr); })
      .Row("NSControl::SelectCell", Expect::NilObject, [&] { button->SelectCell(nullptr); })
      .Row("NSControl::UpdateCell", Expect::NilObject, [&] { button->UpdateCell(nullptr); })
      .Row("NSControl::UpdateCellInside", Expect::NilObject, [&] { button->UpdateCellInside(nullptr); })
      .Row("NSControl::SetAttributedStringValue", Expect::NilObject, [&] { button->SetAttributedStringValue(nullptr); })
      .Row("NSControl::SetFont", Expect::NilObject, [&] { button->SetFont(nullptr); })
      .Row("NSControl::SetFormatter", Expect::SendsNilOn,
           [&] {
             // A control may go without a formatter, so nil is expected to pass through here,
             // unlike the font or the attributed string above.
             button->SetFormatter(nullptr);
             EXPECT_FALSE(IsValid(button->Formatter()));
           })
      .Row("NSControl::SetObjectValue", Expect::SendsNilOn, [&] { field->SetObjectValue(nullptr); })
      .Index("NSControl::SetIntegerValue", Expect::AnswersDefault,
             [&](int64_t value) { button->SetIntegerValue(value); })
      .Row("NSButton::SetImage", Expect::AnswersDefault, [&] { button->SetImage(nullptr); })
      .Row("NSButton::SetAlternateImage", Expect::AnswersDefault, [&] { button->SetAlternateImage(nullptr); })
      .Row("NSButton::SetAttributedTitle", Expect::NilObject, [&] { button->SetAttributedTitle(nullptr); })
      .Row("NSButton::SetAttributedAlternateTitle", Expect::NilObject,
           [&] { button->SetAttributedAlternateTitle(nullptr); })
      .Row("NSButton::SetKeyEquivalent", Expect::NilObject, [&] { button->SetKeyEquivalent(nullptr); })
      .Row("NSButton::SetNativeImage", Expect::SendsNilOn,
           [&] {
             // Nil is a real value for the native image: it removes the image, and the getter must
             // then give no valid object.
             button->SetNativeImage(nullptr);
             EXPECT_FALSE(IsValid(button->NativeImage()));
           })
      .Row("NSButton::SetNativeAlternateImage", Expect::SendsNilOn,
           [&] {
             // The alternate image is a property of its own, so it is cleared and read back
             // separately from the main one.
             button->SetNativeAlternateImage(nullptr);
             EXPECT_FALSE(IsValid(button->NativeAlternateImage()));
           })
      .Index("NSButton::SetStyle", Expect::OutOfBounds, [&](int64_t style) { button->SetStyle(style); })
      .Index("NSButton::SetType", Expect::OutOfBounds, [&](int64_t type) { button->SetType(type); })
      .Index("NSButton::SetImagePosition", Expect::OutOfBounds, Expect::AnswersDefault,
             [&](int64_t position) { button->SetImagePosition(position); })
      .Index("NSButton::SetState", Expect::AnswersDefault, [&](int64_t state) { button->SetState(state); })
      .Index("NSSearchField::SetMaxRecentSearches", Expect::AnswersDefault,
             [&](int64_t count) { field->SetMaxRecentSearches(count); })
      .Row("NSAlert(error)", Expect::SendsNilOn, [] { NSAlert(fw::Ref<NSError>()); })
      .Row("NSAlert(message)", Expect::NilObject, [] { NSAlert(fw::Ref<NSString>()); })
      .Row("NSAlert(texts)", Expect::SendsNilOn,
           [] { EXPECT_TRUE(NSAlert(nullptr, nullptr, nullptr, nullptr, nullptr).Id()); })
      .Row("NSAlert::AddButtonWithTitle", Expect::NilObject, [&] { alert->AddButtonWithTitle(nullptr); })
      .Row("NSAlert::SetAccessoryView", Expect::SendsNilOn,
           [&] {
             // Nil takes the accessory view away, while the alert's text setters below expect nil
             // to be refused as an object.
             alert->SetAccessoryView(nullptr);
             EXPECT_FALSE(IsValid(alert->AccessoryView()));
           })
      .Row("NSAlert::SetHelpAnchor", Expect::NilObject, [&] { alert->SetHelpAnchor(nullptr); })
      .Row("NSAlert::SetIcon", Expect::NilObject, [&] { alert->SetIcon(nullptr); })
      .Row("NSAlert::SetInformativeText", Expect::NilObject, [&] { alert->SetInformativeText(nullptr); })
      .Row("NSAlert::SetMessageText", Expect::NilObject, [&] { alert->SetMessageText(nullptr); });
  table.Run();
  // Closed only after Run, since the rows work on controls that must still be in an open window.
  window->Close();
}

// Checks odd values in two ways. Frames, bounds, numbers and fonts go through shown, which makes
// the window draw with the value in force; most texts are instead read back from the native object
// and compared with what was passed.
TEST_F(ControlsSweepTest, OddValuesOfControlsAndAlerts) {
  auto button = fw::New<NSButton>("Sweep");
  auto field = fw::New<NSSearchField>("Search");
  auto window = fw::Window::Create<controls_testing::ControlWindow>(std::vector<fw::Ref<fw::Control>>{button, field});
  ASSERT_TRUE(button->Id() && field->Id());
  auto alert = fw::New<NSAlert>();
  // Taken before any row runs, so it holds the button's ordinary frame; shown and the bounds row
  // both use it to undo an odd value.
  const NSRect frame = button->Frame();
  // The control took the odd value and draws, and goes back as it was. (Texts
  // are not drawn: under the sanitizers GNUstep lays a megabyte out for
  // minutes, its glyph arrays growing a little at a time.)
  auto shown = [&](NSControl& control, const std::function<void()>& call) {
    // A refused value must not leave an odd frame behind for the next one. The frame is reset
    // first, then the exception goes on to the table, which has to see it to judge the row.
    try {
      call();
    } catch (...) {
      control.SetFrame(frame);
      throw;
    }
    // Draws at once, while the odd value still applies. Resetting the frame before this line would
    // mean an odd frame was never drawn.
    Send<void>(window->Handle(), "display");
    control.SetFrame(frame);
  };
  Sweep::Table table;
  table
      .Texts("NSControl::TextFont", Expect::AnswersDefault,
             [&](const std::string& t) {
               // The name is assigned first and the font invalidated inside shown, so the drawing
               // that follows uses the new name.
               button->TextFont = t;
               shown(*button, [&] { button->InvalidateFont(); });
               // Later rows that invalidate the font, such as the one for TextSize, then start
               // from this name and not from the last odd one.
               button->TextFont = "System";
             })
      .Rects("NSControl::SetFrame", Expect::AnswersDefault,
             [&](const NSRect& r) { shown(*button, [&] { button->SetFrame(r); }); })
      .Rects("NSControl::SetNativeBounds", Expect::AnswersDefault,
             [&](const NSRect& r) {
               shown(*button, [&] { button->SetNativeBounds(r); });
               // shown resets the frame but not the bounds, which scale the drawing. Origin zero
               // with the frame's own size gives a scale of 1 again: for a frame 80 wide, bounds
               // 40 wide would draw at double width, and bounds 80 wide draw at normal width.
               button->SetNativeBounds({{0, 0}, frame.size});
             })
      .Numbers("NSControl::SetDoubleValue", Expect::AnswersDefault,
               [&](const double& value) { shown(*field, [&] { field->SetDoubleValue(value); }); })
      .Texts("NSControl::SetStringValue", Expect::AnswersDefault,
             [&](const std::string& t) {
               field->SetStringValue(t);
               // Asks the native object directly and not the wrapper, so a text the wrapper merely
               // remembered would not pass.
               EXPECT_TRUE(Holds(Send<id>(field->Id(), "stringValue"), t));
             })
      .Texts("NSButton::SetTitle", Expect::AnswersDefault,
             [&](const std::string& t) {
               button->SetTitle(t);
               EXPECT_TRUE(Holds(Send<id>(button->Id(), "title"), t));
             })
      .Texts("NSButton::SetAlternateTitle", Expect::AnswersDefault,
             [&](const std::string& t) {
               button->SetAlternateTitle(t);
               EXPECT_TRUE(Holds(Send<id>(button->Id(), "alternateTitle"), t));
             })
      .Texts("NSSearchField::SetPlaceholderText", Expect::AnswersDefault,
             [&](const std::string& t) {
               field->SetPlaceholderText(t);
               // The placeholder is read from the field's cell, not from the field itself.
               EXPECT_TRUE(Holds(Send<id>(field->Cell(), "placeholderString"), t));
             })
      .Texts("NSSearchField::AddMenuItem", Expect::AnswersDefault,
             [&](const std::string& t) {
               // Turned off before each text so that the menu starts afresh; the count of exactly
               // 1 below relies on no item remaining from the previous text.
               field->SetShowMenu(false);
               field->AddMenuItem(t);
               id templateMenu = Send<id>(field->Cell(), "searchMenuTemplate");
               // An assertion, because the next line asks for item 0, which an empty menu does not
               // have. It leaves only this lambda, not the whole test.
               ASSERT_EQ(1, Send<int64_t>(templateMenu, "numberOfItems"));
               EXPECT_TRUE(Holds(Send<id>(Send<id>(templateMenu, "itemAtIndex:", int64_t{0}), "title"), t));
               field->SetShowMenu(false);
             })
      .Texts("NSSearchField::SetRecentsAutosaveName", Expect::AnswersDefault,
             [&](const std::string& t) {
               field->SetRecentsAutosaveName(t);
               // Gives the field a list to keep while the odd name is in force, so the name is
               // used and not just stored.
               field->SetRecentSearches({"Sweep"});
               // Replaces the odd name, so the next row's searches are not kept under it.
               field->SetRecentsAutosaveName("");
             })
      .Texts("NSSearchField::SetRecentSearches", Expect::AnswersDefault,
             [&](const std::string& t) {
               field->SetShowRecentSearches(true);
               field->SetRecentSearches({t});
               // One text in must give one entry out: the list may neither drop an odd text nor
               // split it.
               EXPECT_EQ(1u, field->RecentSearches().size());
               field->SetRecentSearches({});
             })
      .Texts("NSAlert(message)", Expect::AnswersDefault,
             [](const std::string& t) {
               // A new alert for each text, since this row is about the constructor.
               NSAlert made(fw::New<NSString>(t));
               EXPECT_TRUE(Holds(Send<id>(made.Id(), "messageText"), t));
             })
      .Texts("NSAlert(texts)", Expect::AnswersDefault,
             [](const std::string& t) {
               auto text = fw::New<NSString>(t);
               // The same string fills all five parameters, so each of them meets the odd value;
               // the informative text is the one read back.
               NSAlert made(text, text, text, text, text);
               EXPECT_TRUE(Holds(Send<id>(made.Id(), "informativeText"), t));
             })
      .Texts("NSAlert::AddButtonWithTitle", Expect::AnswersDefault,
             [&](const std::string& t) {
               // Buttons add up on an alert, so a shared one would gain another with every text. A
               // new alert has just the one under test.
               NSAlert made;
               auto added = made.AddButtonWithTitle(fw::New<NSString>(t));
               // The returned button is dereferenced next, so an invalid one has to end the call
               // here.
               ASSERT_TRUE(IsValid(added));
               EXPECT_TRUE(Holds(Send<id>(added->Id(), "title"), t));
             })
      .Texts("NSAlert::SetHelpAnchor", Expect::AnswersDefault,
             [&](const std::string& t) {
               // The shared alert will do here, as each call replaces the anchor set before it.
               alert->SetHelpAnchor(fw::New<NSString>(t));
               EXPECT_TRUE(Holds(Send<id>(alert->Id(), "helpAnchor"), t));
             })
      .Texts("NSAlert::SetInformativeText", Expect::AnswersDefault,
             [&](const std::string& t) {
               alert->SetInformativeText(fw::New<NSString>(t));
               EXPECT_TRUE(Holds(Send<id>(alert->Id(), "informativeText"), t));
             })
      .Texts("NSAlert::SetMessageText", Expect::AnswersDefault, [&](const std::string& t) {
        alert->SetMessageText(fw::New<NSString>(t));
        EXPECT_TRUE(Holds(Send<id>(alert->Id(), "messageText"), t));
      });
  // Adds to the same table, so the single Run below covers these rows too.
  table
      .Numbers("NSControl::SetFloatValue", Expect::AnswersDefault,
               [&](const double& value) { shown(*field, [&] { field->SetFloatValue(value); }); })
      .Numbers("NSControl::TextSize", Expect::AnswersDefault, [&](const double& size) {
        button->TextSize = size;
        shown(*button, [&] { button->InvalidateFont(); });
        button->TextSize = 0;
      });
  // Has to precede the close, because shown sends display to the window's handle.
  table.Run();
  window->Close();
}

} // namespace
} // namespace Cocoa
