// Every member of the native controls and alerts that takes an object, called
// with Nil, and every count called with -1 and a number past 32 bits, on
// controls whose native control is open in a window.
#include "appkit/NSAttributedString.h"
#include "appkit/NSEvent.h"
#include "appkit/NSImage.h"
#include "appkit/NSMenuItem.h"
#include "appkit/NSView.h"
#include "appkit/controls/NSAlert.h"
#include "appkit/controls/NSButton.h"
#include "appkit/controls/NSSearchField.h"
#include "appkit/controls/tests/ControlTesting.h"
#include "bridge/services/NSError.h"
#include "bridge/testing/Sweep.h"
#include "foundation/NSFormatter.h"
#include "foundation/NSString.h"
#include "gui/Picture.h"

namespace Cocoa {
namespace {

using Sweep::Expect;

class ControlsSweepTest : public controls_testing::ControlTest {};

TEST_F(ControlsSweepTest, ControlsAndAlerts) {
  auto button = fw::New<NSButton>("Sweep");
  auto field = fw::New<NSSearchField>("Search");
  auto window = fw::Window::Create<controls_testing::ControlWindow>(std::vector<fw::Ref<fw::Control>>{button, field});
  ASSERT_TRUE(button->Id() && field->Id());
  auto alert = fw::New<NSAlert>();
  NSEvent event(Send<id>(CachedClass<"NSEvent">(),
                         "keyEventWithType:location:modifierFlags:timestamp:windowNumber:context:characters:"
                         "charactersIgnoringModifiers:isARepeat:keyCode:",
                         10u, NSPoint{3, 4}, 0ul, 0.0, 0l, nullptr, std::string("a"), std::string("a"), false,
                         (unsigned short)0),
                false);
  Sweep::Table table;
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
             button->SetNativeImage(nullptr);
             EXPECT_FALSE(IsValid(button->NativeImage()));
           })
      .Row("NSButton::SetNativeAlternateImage", Expect::SendsNilOn,
           [&] {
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
             alert->SetAccessoryView(nullptr);
             EXPECT_FALSE(IsValid(alert->AccessoryView()));
           })
      .Row("NSAlert::SetHelpAnchor", Expect::NilObject, [&] { alert->SetHelpAnchor(nullptr); })
      .Row("NSAlert::SetIcon", Expect::NilObject, [&] { alert->SetIcon(nullptr); })
      .Row("NSAlert::SetInformativeText", Expect::NilObject, [&] { alert->SetInformativeText(nullptr); })
      .Row("NSAlert::SetMessageText", Expect::NilObject, [&] { alert->SetMessageText(nullptr); });
  table.Run();
  window->Close();
}

} // namespace
} // namespace Cocoa
