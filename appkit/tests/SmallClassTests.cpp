// Events made by hand (characters only for key events, locations converted
// and flipped), the dock tile's badge and the table column's header and width.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "appkit/AppKitWrappers.h"
#include "appkit/NSDockTile.h"
#include "appkit/NSEvent.h"
#include "appkit/NSTableColumn.h"
#include "appkit/NSWindow.h"
#include "appkit/controls/NSControl.h"
#include "appkit/tests/AppKitTestSupport.h"
#include "bridge/Messaging.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RecordingDouble.h"
#include "bridge/testing/ScopedClassMethod.h"
#include "gui/Controls.h"

namespace Cocoa {
namespace {

// Raw event types as the kit numbers them, sent as 64-bit integers by the two helpers below.
// KeyDown has to stay equal to NSEvent::EventType::KeyDown, which the first test compares with the
// type read back.
constexpr uint64_t LeftMouseDown = 1;
constexpr uint64_t KeyDown = 10;
constexpr uint64_t KeyUp = 11;
constexpr uint64_t FlagsChanged = 12;

// Both character arguments get the same text, so Characters and CharactersIgnoringModifiers must
// agree. The modifier flags hold bit 17 alone, 131072, which is read back whole. The class
// method's object is not the caller's, hence the borrowed wrapper.
fw::Ref<NSEvent> KeyEvent(uint64_t type, NSPoint location, int64_t windowNumber, const std::string& characters,
                          uint16_t keyCode = 0, bool repeat = false) {
  return WrapBorrowed<NSEvent>(Cocoa::Send<id>(
      CachedClass<"NSEvent">(),
      "keyEventWithType:location:modifierFlags:timestamp:windowNumber:context:characters:"
      "charactersIgnoringModifiers:isARepeat:keyCode:",
      type, location, uint64_t(1) << 17, 0.0, windowNumber, id{nullptr}, characters, characters, repeat, keyCode));
}

// A single click without modifiers. The location counts from the bottom left of the window with
// that number, which is what the conversion test reckons with.
fw::Ref<NSEvent> MouseEvent(uint64_t type, NSPoint location, int64_t windowNumber) {
  return WrapBorrowed<NSEvent>(Cocoa::Send<id>(
      CachedClass<"NSEvent">(),
      "mouseEventWithType:location:modifierFlags:timestamp:windowNumber:context:eventNumber:clickCount:pressure:",
      type, location, uint64_t(0), 0.0, windowNumber, id{nullptr}, int64_t(0), int64_t(1), 1.0f));
}

// A 240 x 160 window holding a 100 x 50 canvas at (10, 20) from its top-left
// and a 100 x 40 hosted button at (10, 80).
class CanvasWindow : public appkit_testing::TestWindow {
public:
  fw::Ref<fw::Canvas> Area = fw::New<fw::Canvas>("Area");
  fw::Ref<NSControl> Hosted = fw::New<NSControl>("Hosted");

protected:
  void CreateControls() override {
    Area->SetBounds({10, 20, 100, 50});
    Add(Area);
    // The class name is set before the control is added, so it is in place whenever the native
    // view comes to be made.
    Hosted->NSClassName = [] { return "NSButton"; };
    Hosted->SetBounds({10, 80, 100, 40});
    Add(Hosted);
  }
};

class NSEventTest : public PooledTest {
protected:
  void SetUp() override {
    RegisterAppKitWrappers();
    PooledTest::SetUp();
  }
};

TEST_F(NSEventTest, KeyEventsAnswerTheirCharactersOthersNone) {
  auto key = KeyEvent(KeyDown, {}, 0, "a", 38, true);
  EXPECT_EQ(key->Type(), NSEvent::EventType::KeyDown);
  EXPECT_EQ(key->Characters(), "a");
  EXPECT_EQ(key->CharactersIgnoringModifiers(), "a");
  // The hex is that of the UTF-8 bytes in capitals: "a" is the one byte 61, and the single
  // character é further down gives two bytes, C3A9.
  EXPECT_EQ(key->CharactersHex(), "61");
  EXPECT_EQ(key->KeyCode(), 38u);
  EXPECT_TRUE(key->IsARepeat());
  EXPECT_EQ(key->ModifierFlags(), uint64_t(1) << 17);
  EXPECT_EQ(KeyEvent(KeyUp, {}, 0, "\xC3\xA9")->CharactersHex(), "C3A9");
  // Asking a mouse or flags event for characters raises on the native side.
  for (const auto& other : {MouseEvent(LeftMouseDown, {}, 0), KeyEvent(FlagsChanged, {}, 0, "")}) {
    EXPECT_EQ(other->Characters(), "");
    EXPECT_EQ(other->CharactersIgnoringModifiers(), "");
    EXPECT_EQ(other->CharactersHex(), "");
  }
  // A wrapper around no native event. Window() still answers an object, one that wraps nothing, so
  // callers have to ask IsValid rather than compare with null.
  auto none = fw::New<NSEvent>(nullptr, false);
  EXPECT_EQ(none->Characters(), "");
  EXPECT_FALSE(IsValid(none->Window()));
  EXPECT_NE(none->Window(), nullptr);
}

TEST_F(NSEventTest, LocationsConvertIntoAViewAndFlipAgainstTheControl) {
  auto window = fw::Window::Create<CanvasWindow>();
  auto native = fw::New<NSWindow>(window);
  const int64_t number = native->WindowNumber();
  id view = window->Area->NativeView();
  // The content view is 160 high: the canvas's bottom edge is at y = 90 in it.
  auto event = MouseEvent(LeftMouseDown, {15, 90}, number);
  EXPECT_EQ(event->WindowNumber(), number);
  EXPECT_EQ(event->Window()->Id(), native->Id());
  EXPECT_EQ(event->LocationInWindow(), (NSPoint{15, 90}));
  const NSPoint local = event->LocationLocalToNSView(view, nullptr);
  const NSPoint flipped = event->LocationLocalToNSView(view, window->Area);
  EXPECT_EQ(local.x, 5);
  EXPECT_EQ(flipped.x, 5);
  // The canvas starts at x = 10 and is 50 high, so 15 gives 5 across, and the flipped height is 50
  // less the native one. The native y is read, not assumed.
  EXPECT_EQ(flipped.y, 50 - local.y);
  // A nil view takes the point as it is.
  EXPECT_EQ(event->LocationLocalToNSView(nullptr, window->Area), (NSPoint{0, 50}));

  // The hosted control fills its canvas: 40 high, its bottom edge at y = 40.
  auto inControl = MouseEvent(LeftMouseDown, {15, 45}, number);
  const NSPoint plain = inControl->LocationLocalToNSView(window->Hosted, false);
  EXPECT_EQ(plain, Cocoa::Send<NSPoint>(window->Hosted->Id(), "convertPoint:fromView:", NSPoint{15, 45}, id{nullptr}));
  EXPECT_EQ(plain.x, 5);
  // Passing true flips within the control's own height: 40 less the plain y. The control given is
  // both the view converted into and the one flipped against.
  EXPECT_EQ(inControl->LocationLocalToNSView(window->Hosted, true), (NSPoint{5, 40 - plain.y}));
  EXPECT_THROW(inControl->LocationLocalToNSView(fw::Ref<NSControl>(), true), fw::NilObjectException);
  window->Close();
}

// GNUstep keeps no double-click interval (it answers 0): a stand-in's answer
// shows that the class's double comes back whole.
double StandInDoubleClickInterval(id, SEL) { return 0.75; }

TEST_F(NSEventTest, ClassServices) {
  {
    ScopedClassMethod standIn("NSEvent", "doubleClickInterval",
                              RecordingDouble::Implementation(&StandInDoubleClickInterval));
    EXPECT_EQ(NSEvent::DoubleClickInterval(), 0.75);
  }
  const NSPoint mouse = NSEvent::MouseLocation();
  EXPECT_TRUE(mouse.x >= 0 && mouse.x <= 1280 && mouse.y >= 0 && mouse.y <= 1024);
}

class SmallClassTest : public NSEventTest {};

TEST_F(SmallClassTest, BadgeValueReadsTheLabelAsANumber) {
  NSDockTile tile;
  ASSERT_NE(tile.Id(), nullptr);
  EXPECT_EQ(tile.BadgeLabel(), "");
  EXPECT_EQ(tile.BadgeValue(), 0);
  // The leading number counts and its fraction is cut towards zero: "-4.9" gives -4, not -5. Text
  // after the number is passed over, text without one gives 0, and 1e400 stops at the largest
  // 64-bit integer.
  const struct {
    const char* label;
    int64_t value;
  } cases[] = {{"4.9", 4}, {"-4.9", -4}, {"12", 12}, {"7 new", 7}, {"new", 0}, {"1e400", INT64_MAX}};
  for (const auto& c : cases) {
    tile.SetBadgeLabel(c.label);
    EXPECT_EQ(tile.BadgeLabel(), c.label);
    EXPECT_EQ(tile.BadgeValue(), c.value) << c.label;
  }
  // Zero is written as the text "0"; it does not clear the label.
  tile.SetBadgeValue(0);
  EXPECT_EQ(tile.BadgeLabel(), "0");
  tile.SetBadgeValue(-25);
  EXPECT_EQ(tile.BadgeLabel(), "-25");
  tile.SetShowsApplicationBadge(true);
  EXPECT_TRUE(tile.ShowsApplicationBadge());
  tile.SetShowsApplicationBadge(false);
  EXPECT_FALSE(tile.ShowsApplicationBadge());
  tile.Display();
}

TEST_F(SmallClassTest, TableColumnTitleAndWidth) {
  NSTableColumn column("name");
  ASSERT_NE(column.Id(), nullptr);
  EXPECT_EQ(Cocoa::Send<std::string>(column.Id(), "identifier"), "name");
  column.SetTitle("Name");
  EXPECT_EQ(Cocoa::Send<std::string>(Cocoa::Send<id>(column.Id(), "headerCell"), "stringValue"), "Name");
  column.SetWidth(100.1);
  // The width goes through single precision on its way: 100.1 comes back as the nearest float,
  // about 100.0999985, so the double 100.1 would not compare equal.
  EXPECT_EQ(column.Width(), double(100.1f));
  NSTableHeaderView header;
  EXPECT_NE(header.Id(), nullptr);
}

} // namespace
} // namespace Cocoa
