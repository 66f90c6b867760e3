/*
 * Checks what a button wrapper does before, while and after it has a native button. Values set on
 * an unopened button are kept by the wrapper and pushed to the native one when a window opens it;
 * the spy's log shows the order. Other tests wrap a native button or create one at once from a
 * frame, and need no window. A test that opened a window closes it at the end, and one without a
 * window calls Release instead.
 */
#include "appkit/NSImage.h"
#include "appkit/controls/NSButton.h"
#include "appkit/controls/tests/ControlTesting.h"

#include <algorithm>
#include "bridge/Messaging.h"
#include "foundation/NSString.h"
#include "gui/Picture.h"

#include <gtest/gtest.h>

namespace Cocoa {
namespace {

using controls_testing::ControlWindow;
using controls_testing::Log;

class NSButtonTest : public controls_testing::ControlTest {};

// A button whose native button is the spy.
class SpiedButton : public NSButton {
public:
  using NSButton::NSButton;

protected:
  std::string Event_NSClassName() override { return controls_testing::SpyButtonClass(); }
};

fw::Ref<ControlWindow> WindowWith(const fw::Ref<fw::Control>& control) {
  return fw::Window::Create<ControlWindow>(std::vector<fw::Ref<fw::Control>>{control});
}

// One red pixel away from the corner lets a test tell that this very picture came back from the
// native image.
fw::Ref<fw::Picture> RedPicture() {
  auto picture = fw::New<fw::Picture>(4, 4);
  picture->SetPixel(1, 1, fw::Color::RGB(255, 0, 0));
  return picture;
}

TEST_F(NSButtonTest, KeptValuesArePushedInOrderWhenTheButtonOpens) {
  auto button = fw::New<SpiedButton>("Box");
  button->SetTitle("OK");
  button->SetBezelStyle(NSButton::NSBezelStyle::Rounded);
  button->SetButtonType(NSButton::NSButtonType::Switch);
  button->SetState(1);
  EXPECT_EQ(button->Title(), "OK");
  // Style is the bezel style as a plain number; Rounded is 1.
  EXPECT_EQ(button->Style(), 1);
  EXPECT_EQ(button->State(), 1);
  EXPECT_FALSE(button->BooleanValue()) << "no native button yet";
  button->Open = [] { Log().push_back("Open"); };

  auto window = WindowWith(button);
  // The set-up shared with other controls ends with setFont:, so what follows it in the log is the
  // button's own pushes and then Open.
  const std::vector<std::string> afterFont(std::find(Log().begin(), Log().end(), "setFont:") + 1, Log().end());
  // The order matters to NSButton: setting the switch type changes image position and border, so
  // the type goes before both, and a mixed state has to be allowed before the state is set.
  EXPECT_EQ(afterFont, (std::vector<std::string>{"setBezelStyle:", "setButtonType:", "setTitle:", "setAlternateTitle:",
                                                 "setImagePosition:", "setBordered:", "setTransparent:",
                                                 "setShowsBorderOnlyWhileMouseInside:", "setAllowsMixedState:",
                                                 "setState:", "Open"}))
      << "no image was set, so none is pushed";
  EXPECT_EQ(button->Title(), "OK");
  EXPECT_EQ(button->BezelStyle(), NSButton::NSBezelStyle::Rounded);
  EXPECT_TRUE(button->BooleanValue()) << "a box ticked before it opens shows ticked";
  window->Close();
}

TEST_F(NSButtonTest, PushRaisesActionThroughTheNativeClick) {
  auto button = fw::New<NSButton>("Push");
  int actions = 0;
  button->Action = [&] { ++actions; };
  auto window = WindowWith(button);
  // The click goes through the native button, so the window has to be open before Push.
  button->Push();
  EXPECT_EQ(actions, 1);
  window->Close();
}

TEST_F(NSButtonTest, BooleanValueIsTrueOnlyForATickedBox) {
  id native = Send<id>(NSObject::Allocate("NSButton"), "initWithFrame:", NSRect{{0, 0}, {80, 20}});
  // With true the wrapper takes over the reference that Allocate gave; Release hands it back at
  // the end.
  auto box = fw::New<NSButton>(native, true); // the alert's road: a wrapped native box
  box->SetButtonType(NSButton::NSButtonType::Switch);
  // Without this NSButton would not keep -1, and the last case could not be tested.
  box->SetAllowsMixedState(true);
  const struct {
    int64_t state;
    bool checked;
  } cases[] = {{0, false}, {1, true}, {-1, false}};
  // A mixed box shows why the state cannot simply be tested for non-zero: -1 reads back as -1, yet
  // BooleanValue is false.
  for (const auto& c : cases) {
    box->SetState(c.state);
    EXPECT_EQ(box->State(), c.state);
    EXPECT_EQ(box->BooleanValue(), c.checked) << "state " << c.state << ", text " << box->StringValue();
  }
  box->Release();
}

TEST_F(NSButtonTest, AnEmptyPictureKeepsTheNativeImageWhileAnEmptyNativeImageClearsIt) {
  auto button = fw::New<NSButton>("Picture");
  auto window = WindowWith(button);
  button->SetImage(RedPicture());
  ASSERT_TRUE(IsValid(button->NativeImage()));
  ASSERT_NE(button->Image(), nullptr);
  EXPECT_EQ(button->Image()->Pixel(1, 1), fw::Color::RGB(255, 0, 0));
  // A null picture is ignored, while a null native image, further down, does clear the button.
  button->SetImage(nullptr);
  EXPECT_TRUE(IsValid(button->NativeImage()));
  EXPECT_NE(button->NativeImage(), button->NativeImage()) << "a new wrapper on every read";
  button->SetNativeImage(nullptr);
  EXPECT_FALSE(IsValid(button->NativeImage()));
  window->Close();
}

TEST_F(NSButtonTest, EmptyTextWrappersAreRefused) {
  // Given a frame, the constructor creates the native button at once, without a window.
  auto button = fw::New<NSButton>("Keys", 0, 0, 80, 20);
  ASSERT_NE(button->Id(), nullptr);
  button->SetKeyEquivalent(fw::New<NSString>("\r"));
  EXPECT_EQ(button->KeyEquivalent()->StringValue(), "\r");
  EXPECT_THROW(button->SetKeyEquivalent(nullptr), fw::NilObjectException);
  EXPECT_THROW(button->SetAttributedTitle(nullptr), fw::NilObjectException);
  button->Release();
}

} // namespace
} // namespace Cocoa
