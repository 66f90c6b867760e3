/*
 * Checks the life of a native control behind its wrapper. Opening a window creates the native
 * control, sets it up, registers it for FindByID and raises Open; a click then reaches Action
 * through a separate target object, and closing undoes the registration and the target. Tests of
 * this path open a ControlWindow and read the spy's log or the native object. Others wrap a native
 * control that exists already: it never opens, and its references are balanced by hand with Retain
 * and Release.
 */
#include "appkit/NSAttributedString.h"
#include "appkit/NSFont.h"
#include "appkit/NSView.h"
#include "appkit/controls/NSControl.h"
#include "appkit/controls/tests/ControlTesting.h"
#include "bridge/Messaging.h"
#include "bridge/testing/RecordingDouble.h"
#include "foundation/NSFormatter.h"

#include <gtest/gtest.h>

namespace Cocoa {

// Lets the tests call RaiseInitialize, which nothing else here reaches, with an empty frame. It
// stands outside the unnamed namespace, so that NSControl can name this same type in its own
// declaration.
struct NSControlInternals {
  static id RaiseInitialize(NSControl& control, id object) { return control.RaiseInitialize(object, NSRect{}); }
};

namespace {

using controls_testing::ControlWindow;
using controls_testing::Log;

class NSControlTest : public controls_testing::ControlTest {};

// The class name is asked for when the control opens, so the handler has to be set before a window
// is created around the control.
fw::Ref<NSControl> SpyControl(const std::string& name) {
  auto control = fw::New<NSControl>(name);
  control->NSClassName = [] { return std::string(controls_testing::SpyButtonClass()); };
  return control;
}

uint64_t RetainCount(id object) { return Cocoa::Send<uint64_t>(object, "retainCount"); }

TEST_F(NSControlTest, OpenSetsUpTheNativeControlInOrderAndCloseDisconnectsIt) {
  auto control = SpyControl("Host");
  int actions = 0, closes = 0;
  // The lookup already works inside Open, so a handler may go from the native control back to its
  // wrapper.
  control->Open = [&] {
    Log().push_back("Open");
    EXPECT_EQ(NSControl::FindByID(control->Id()), control);
  };
  control->Action = [&] { ++actions; };
  control->Close = [&] { ++closes; };
  // Creating the window opens its controls before it returns, so the whole set-up is in the log by
  // the next line.
  auto window = fw::Window::Create<ControlWindow>(std::vector<fw::Ref<fw::Control>>{control});

  // The mask goes to the inserted view, then to the control: here one object.
  EXPECT_EQ(Log(), (std::vector<std::string>{"initWithFrame:", "setAutoresizingMask:", "setAutoresizingMask:",
                                             "setAction:", "setTarget:", "setFont:", "Open"}));
  id native = control->Id();
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(Send<id>(native, "superview"), control->NativeView());
  EXPECT_EQ(Send<NSRect>(native, "frame"), (NSRect{{0, 0}, {120, 24}}));
  // 18 is 2 for a flexible width plus 16 for a flexible height: the native control grows with its
  // canvas.
  EXPECT_EQ(Send<uint64_t>(native, "autoresizingMask"), 18u);
  EXPECT_STREQ(sel_getName(Send<SEL>(native, "action")), "action:");
  // The native control does not call the wrapper but a small target object, which raises Action.
  // That object goes at Close, so the native control must let go of it then.
  EXPECT_STREQ(class_getName(ObjectClass(Send<id>(native, "target"))), "NSControlTarget");
  EXPECT_EQ(control->FocusView(), native);

  Send<void>(native, "performClick:", nullptr);
  EXPECT_EQ(actions, 1);

  // Close raises its event once, ends the lookup and clears the target, but Id goes on naming the
  // native control.
  window->Close();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(NSControl::FindByID(native), nullptr);
  EXPECT_EQ(control->Id(), native) << "the native control stays";
  EXPECT_EQ(Send<id>(native, "target"), nullptr) << "no pointer to the released target";
  // A click after Close finds no target, so the count stays at 1.
  Send<void>(native, "performClick:", nullptr);
  EXPECT_EQ(actions, 1);
}

TEST_F(NSControlTest, ASubviewFromTheHostTakesTheControlsPlaceInTheCanvas) {
  auto control = SpyControl("Held");
  int actions = 0;
  control->Action = [&] { ++actions; };
  NSRect given{};
  id holder = nullptr;
  // Raised when the native control exists already, since the handler puts it into the holder. The
  // view it answers goes into the canvas, and placing the control inside that view is the
  // handler's own task.
  control->CreateSubview = [&](const NSRect& frame) {
    given = frame;
    // Autoreleased, as the handler gives up its reference on returning; the view that takes the
    // holder in keeps it alive.
    holder = Send<id>(Send<id>(NSObject::Allocate("NSView"), "initWithFrame:", frame), "autorelease");
    Send<void>(holder, "addSubview:", control->Id());
    return holder;
  };
  auto window = fw::Window::Create<ControlWindow>(std::vector<fw::Ref<fw::Control>>{control});

  id native = control->Id();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(given, (NSRect{{0, 0}, {120, 24}}));
  id placed = Send<id>(control->NativeView(), "subviews");
  // The canvas holds the answered view alone. The native control must not be added there as well,
  // since a view has one superview and would be pulled out of its holder.
  ASSERT_EQ(Send<uint64_t>(placed, "count"), 1u);
  EXPECT_EQ(Send<id>(placed, "objectAtIndex:", uint64_t(0)), holder);
  EXPECT_EQ(Send<id>(native, "superview"), holder);
  // Holder and control both get 18 here: if either kept a fixed size, the control would not follow
  // the canvas.
  EXPECT_EQ(Send<uint64_t>(holder, "autoresizingMask"), 18u);
  EXPECT_EQ(Send<uint64_t>(native, "autoresizingMask"), 18u);
  // The lookup goes by the native control, not by the holder around it.
  EXPECT_EQ(NSControl::FindByID(native), control);
  Send<void>(native, "performClick:", nullptr);
  EXPECT_EQ(actions, 1);
  window->Close();
}

TEST_F(NSControlTest, AnUnknownClassOpensNothingAndTheValuesAnswerTheirDefaults) {
  auto control = fw::New<NSControl>("Unknown");
  // No such class is registered with the runtime, so no native control can be created. The canvas
  // still opens, without a subview.
  control->NSClassName = [] { return std::string("LWNoSuchControlClass"); };
  int opens = 0, closes = 0;
  control->Open = [&] { ++opens; };
  control->Close = [&] { ++closes; };
  auto window = fw::Window::Create<ControlWindow>(std::vector<fw::Ref<fw::Control>>{control});
  EXPECT_EQ(opens, 0);
  EXPECT_EQ(control->Id(), nullptr);
  EXPECT_EQ(Send<uint64_t>(Send<id>(control->NativeView(), "subviews"), "count"), 0u);

  // Without a native control the setters do nothing and do not raise, and the getters below answer
  // fixed defaults.
  control->SetStringValue("ignored");
  control->SetIntegerValue(7);
  EXPECT_EQ(control->Alignment(), NSControl::NSTextAlignment::Natural);
  // The integer default is -1 while the floating-point ones are 0, so one cannot be derived from
  // the other.
  EXPECT_EQ(control->IntegerValue(), -1);
  EXPECT_EQ(control->DoubleValue(), 0);
  EXPECT_EQ(control->FloatValue(), 0);
  EXPECT_FALSE(control->AllowsExpansionToolTips());
  EXPECT_FALSE(control->autoresizesSubviews());
  EXPECT_FALSE(control->IsFlipped());
  EXPECT_EQ(control->StringValue(), "");
  EXPECT_EQ(control->Description(), "");
  EXPECT_EQ(control->Frame(), NSRect{});
  EXPECT_EQ(control->NativeBounds(), NSRect{});
  EXPECT_EQ(control->View(), nullptr);
  EXPECT_EQ(control->ObjectValue(), nullptr);
  EXPECT_EQ(control->Cell(), nullptr);
  // Empty comes in three forms here: a valid attributed string of length 0, a font wrapper that is
  // there but not valid, and plain null for the view, the object value and the cell.
  ASSERT_TRUE(IsValid(control->AttributedStringValue()));
  EXPECT_EQ(control->AttributedStringValue()->Length(), 0u);
  ASSERT_NE(control->Font(), nullptr);
  EXPECT_FALSE(IsValid(control->Font()));
  EXPECT_FALSE(IsValid(control->Formatter()));
  EXPECT_EQ(control->Retain(), nullptr);
  EXPECT_EQ(control->Compare(nullptr), 1) << "a control never equals Nil";

  window->Close();
  // Close is raised although Open never was, so a Close handler cannot count on an Open before it.
  EXPECT_EQ(closes, 1);
}

TEST_F(NSControlTest, OpeningTwiceLeavesTheFirstNativeControlDispatchingAndClosesOnlyTheNewest) {
  auto control = SpyControl("Twice");
  int actions = 0;
  control->Action = [&] { ++actions; };
  auto first = fw::Window::Create<ControlWindow>(std::vector<fw::Ref<fw::Control>>{control});
  // Id moves to the newest native control, so the first one has to be noted before the second
  // opening.
  id firstNative = control->Id();
  auto second = fw::Window::Create<ControlWindow>(std::vector<fw::Ref<fw::Control>>{});
  second->Add(control); // an open window opens what it gains
  id secondNative = control->Id();
  ASSERT_NE(secondNative, firstNative);
  EXPECT_EQ(NSControl::FindByID(firstNative), control);
  EXPECT_EQ(NSControl::FindByID(secondNative), control);

  // Closing works on the native control that Id names at the time, which is the second. The first
  // stays registered and keeps its target, so its click still counts.
  second->Close();
  EXPECT_EQ(NSControl::FindByID(secondNative), nullptr);
  EXPECT_EQ(NSControl::FindByID(firstNative), control);
  Send<void>(firstNative, "performClick:", nullptr);
  EXPECT_EQ(actions, 1);
  first->Close();
}

// An initialiser answers the object to go on with, so this one returns self after noting which
// selector came in.
id NotedSelf(id self, SEL selector) {
  RecordingDouble::Note(selector);
  return self;
}

// Nothing of the control raises it: Open initialises with the frame.
TEST_F(NSControlTest, TheInitializeRaiserAnswersItsEventOrElseInit) {
  const IMP notedSelf = RecordingDouble::Implementation(&NotedSelf);
  // The class knows two initialisers, so the log tells which way the object was initialised:
  // initWithCoder: comes only from the event handler, init only from the fallback.
  RecordingDouble objects("LorewrightControlInitialised",
                          {{"init", "@@:", notedSelf}, {"initWithCoder:", "@@:@", notedSelf}});
  auto control = fw::New<NSControl>("Initialised");
  int raised = 0;
  bool answerNil = false;
  // Answers either an object it initialised itself or null without having sent anything to it.
  control->Initialize = [&](id object) -> id {
    ++raised;
    return answerNil ? nullptr : Cocoa::Send<id>(object, "initWithCoder:", nullptr);
  };
  // With no object there is nothing to initialise: the event is not raised and null comes back.
  EXPECT_EQ(NSControlInternals::RaiseInitialize(*control, nullptr), nullptr);
  EXPECT_EQ(raised, 0);
  for (const bool nilAnswer : {false, true}) {
    SCOPED_TRACE(nilAnswer);
    answerNil = nilAnswer;
    objects.Clear();
    id object = NSObject::Allocate("LorewrightControlInitialised");
    // Round one: the handler sends initWithCoder: and its answer is used, with no init after it.
    // Round two: the handler answers null, so the raiser sends init to the object it was given.
    // Either way exactly one initialiser runs.
    EXPECT_EQ(NSControlInternals::RaiseInitialize(*control, object), object);
    EXPECT_EQ(objects.Sent(), std::vector<std::string>{nilAnswer ? "init" : "initWithCoder:"});
    ReleaseQuietly(object);
  }
  // The handler was asked in both rounds, also in the one where its answer was null.
  EXPECT_EQ(raised, 2);
  // Without a handler the raiser goes straight to init.
  control->Initialize = nullptr;
  objects.Clear();
  id object = NSObject::Allocate("LorewrightControlInitialised");
  EXPECT_EQ(NSControlInternals::RaiseInitialize(*control, object), object);
  EXPECT_EQ(objects.Sent(), std::vector<std::string>{"init"});
  ReleaseQuietly(object);
}

TEST_F(NSControlTest, AWrappedNativeControlHoldsItsOwnReferenceAndNeverOpens) {
  id native = Send<id>(NSObject::Allocate("NSTextField"), "initWithFrame:", NSRect{{0, 0}, {50, 20}});
  const uint64_t before = RetainCount(native);
  // With false the wrapper adds a reference of its own instead of taking over the caller's, so two
  // wrappers add two.
  auto control = fw::New<NSControl>(native, false);
  auto same = fw::New<NSControl>(native, false);
  EXPECT_EQ(RetainCount(native), before + 2);
  EXPECT_EQ(control->Compare(same.get()), 0);
  // Both wrappers talk to the same native field, so what one sets the other reads. The percent
  // sign must arrive as it is.
  control->SetStringValue("50%");
  EXPECT_EQ(same->StringValue(), "50%");
  control->SetFloatValue(0.1);
  // The value passes through a float on its way: 0.1 comes back as the nearest float widened to
  // double, which is not equal to the double 0.1.
  EXPECT_EQ(control->FloatValue(), double(0.1f));
  EXPECT_EQ(control->View()->Id(), native);
  EXPECT_EQ(control->Retain(), control);
  // Two wrappers and one Retain make three; the wrapper that View answered has left nothing
  // behind.
  EXPECT_EQ(RetainCount(native), before + 3);
  {
    // This wrapper is not held by a counted reference, and Retain still has to answer one that
    // names the same native control.
    NSControl onStack(native, false);
    auto retained = onStack.Retain();
    ASSERT_TRUE(retained);
    EXPECT_EQ(retained->Id(), native);
  }
  // The block adds two references that outlive it, one for the wrapper and one for its Retain: 3 +
  // 2 = 5. Leaving the scope gives none back, as only Release does.
  EXPECT_EQ(RetainCount(native), before + 5);
  // Five calls undo the five references, and it does not matter that they all go through one
  // wrapper.
  for (int release = 0; release < 5; ++release) control->Release();
  EXPECT_EQ(RetainCount(native), before);
  EXPECT_EQ(NSControl::FindByID(native), nullptr);
  // Gives back the reference from Allocate, which the wrappers never owned.
  ReleaseQuietly(native);
}

TEST_F(NSControlTest, ValuesReachTheNativeControl) {
  id native = Send<id>(NSObject::Allocate("NSTextField"), "initWithFrame:", NSRect{{0, 0}, {50, 20}});
  auto control = fw::New<NSControl>(native, true);
  control->SetAlignment(NSControl::NSTextAlignment::Center);
  EXPECT_EQ(control->Alignment(), NSControl::NSTextAlignment::Center);
  control->SetIntegerValue(42);
  EXPECT_EQ(control->IntegerValue(), 42);
  // One value seen in two ways: set as the integer 42, it reads as 42.0.
  EXPECT_EQ(control->DoubleValue(), 42.0);
  control->SetFrame({{5, 6}, {70, 30}});
  EXPECT_EQ(control->Frame(), (NSRect{{5, 6}, {70, 30}}));
  // The frame is in the coordinates of the superview; the bounds start at 0,0 and share only the
  // size.
  EXPECT_EQ(control->NativeBounds(), (NSRect{{0, 0}, {70, 30}}));
  auto font = NSFont::BoldSystemFontOfSize(17);
  control->SetFont(font);
  EXPECT_EQ(control->Font()->Id(), font->Id());
  // A null reference is refused here, while a formatter is cleared further down by passing a
  // wrapper around nothing.
  EXPECT_THROW(control->SetFont(nullptr), fw::NilObjectException);
  auto formatter = fw::New<NSFormatter>(NSObject::Initialize(NSObject::Allocate("NSNumberFormatter")), true);
  control->SetFormatter(formatter);
  EXPECT_EQ(control->Formatter()->Id(), formatter->Id());
  control->SetFormatter(fw::New<NSFormatter>(nullptr, false)); // a wrapper of nothing clears it
  control->SetAttributedStringValue(fw::New<NSAttributedString>("styled"));
  EXPECT_EQ(control->AttributedStringValue()->StringValue(), "styled");
  EXPECT_EQ(control->StringValue(), "styled");
  control->Release();
}

TEST_F(NSControlTest, AnObjectValueReplacesTheNativeControlWithoutReregisteringIt) {
  auto control = SpyControl("Replaced");
  auto window = fw::Window::Create<ControlWindow>(std::vector<fw::Ref<fw::Control>>{control});
  id first = control->Id();
  auto other = fw::New<NSObject>(Send<id>(NSObject::Allocate("NSTextField"), "initWithFrame:", NSRect{}), true);
  // Setting an object value swaps the native object behind the wrapper: Id, ObjectValue and later
  // setters go to the new one. It does not hand a value to the control that is on screen.
  control->SetObjectValue(other);
  control->SetObjectValue(nullptr); // kept
  EXPECT_EQ(control->Id(), other->Id());
  EXPECT_EQ(control->ObjectValue()->Id(), other->Id());
  control->SetStringValue("elsewhere");
  EXPECT_EQ(Send<std::string>(other->Id(), "stringValue"), "elsewhere");
  // Close ends the lookup under the current Id, which was never registered, so the entry of the
  // first control remains. The target is cleared on the first control all the same.
  window->Close();
  EXPECT_EQ(NSControl::FindByID(first), control) << "Close looks under the new object";
  EXPECT_EQ(Send<id>(first, "target"), nullptr) << "no pointer to the released target";
}

TEST_F(NSControlTest, TheNativeControlTakesTheCanvasFontAndEnabledState) {
  auto control = SpyControl("Styled");
  // Size and weight are set before opening, so the native control gets its font from the canvas as
  // it opens.
  control->TextSize = 20;
  control->Bold = true;
  int paints = 0;
  control->Paint = [&](fw::Graphics&, const fw::Bounds&) { ++paints; };
  auto window = fw::Window::Create<ControlWindow>(std::vector<fw::Ref<fw::Control>>{control});
  EXPECT_EQ(control->Font()->PointSize(), 20);

  control->TextFont = "LWNoSuchFamily";
  control->TextSize = 9;
  // The new size does not come through either: no font can be made for the unknown family, so the
  // old one stays whole, at 20 and not at 9.
  control->InvalidateFont();
  EXPECT_EQ(control->Font()->PointSize(), 20) << "an unknown family keeps the font";

  control->SetEnabled(false);
  // Makes the window draw at once, so that the canvas has painted before the enabled state is read
  // from the native control.
  Send<void>(window->Handle(), "display");
  EXPECT_FALSE(Send<bool>(control->Id(), "isEnabled"));
  EXPECT_GT(paints, 0);
  window->Close();
}

} // namespace
} // namespace Cocoa
