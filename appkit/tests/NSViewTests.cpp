// The view wrapper without a display: construction, the tree, geometry, key
// views and pagination.
#include <string>
#include <vector>

#include "appkit/AppKitWrappers.h"
#include "appkit/NSMenuItem.h"
#include "appkit/NSScreen.h"
#include "appkit/NSView.h"
#include "bridge/DelegateClass.h"
#include "bridge/Messaging.h"
#include "bridge/WrapperRegistry.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RecordingDouble.h"
#include "foundation/NSArray.h"
#include "appkit/NSAttributedString.h"
#include "foundation/NSString.h"
#include "framework/Exceptions.h"

#include <gtest/gtest.h>

namespace {

using Cocoa::NSPoint;
using Cocoa::NSRect;
using Cocoa::NSSize;
using Cocoa::NSView;

// Reads the count from the native object itself, so tests can tell whether a wrapper took or gave
// back a reference.
uint64_t RetainCount(id object) { return Cocoa::Send<uint64_t>(object, "retainCount"); }

// The tests often pass just x, which is enough to tell views apart by their frames; the other
// defaults give a 100 by 50 view at y 0.
fw::Ref<NSView> NewView(double x = 0, double y = 0, double width = 100, double height = 50) {
  return fw::New<NSView>(NSRect{{x, y}, {width, height}});
}

// Compares by native object, because WrapElements hands out wrappers that need not be the ones the
// test holds. The order is kept: subviews run from back to front.
std::vector<id> SubviewIds(const NSView& view) {
  std::vector<id> ids;
  for (const auto& subview : Cocoa::WrapElements<NSView>(view.Subviews()->Id())) ids.push_back(subview->Id());
  return ids;
}

// A view that notes the window its hook is told about.
id gAnnouncedWindow = reinterpret_cast<id>(1);
// The variable starts as a non-null marker, so finding null in it afterwards proves that this hook
// ran and was handed nil.
void NoteWindow(id, SEL, id window) { gAnnouncedWindow = window; }

const char* WindowNotingViewClass() {
  // A function-local static registers the class once, however often the function is called; the
  // runtime does not take a second class of the same name. The encoding reads void, self,
  // selector, then one object argument.
  static Class cls = Cocoa::MakeDelegateClass(
      "LWTestWindowNotingView", "NSView",
      {{"viewWillMoveToWindow:", Cocoa::RecordingDouble::Implementation(&NoteWindow), "v@:@"}});
  return class_getName(cls);
}

// The larger x answers Ascending and so sorts first: frames at 3, 1 and 2 end as 3, 2, 1. The
// context must point to an int, which counts the calls.
Cocoa::NSComparisonResult ByDescendingX(id left, id right, void* context) {
  ++*static_cast<int*>(context);
  const double a = Cocoa::Send<NSRect>(left, "frame").origin.x, b = Cocoa::Send<NSRect>(right, "frame").origin.x;
  return a > b ? Cocoa::NSComparisonResult::Ascending
               : a < b ? Cocoa::NSComparisonResult::Descending : Cocoa::NSComparisonResult::Same;
}

using NSViewTest = Cocoa::PooledTest;

TEST_F(NSViewTest, IntegerConstructorMakesTheFrameAndOwnsTheOnlyReference) {
  id native;
  {
    NSView view(10, 20, 300, 400);
    native = view.Id();
    EXPECT_EQ(view.Frame(), (NSRect{{10, 20}, {300, 400}}));
    EXPECT_EQ(RetainCount(native), 1u);
    // The extra reference takes the count from 1 to 2 and keeps the object alive past the
    // wrapper's end, so that its count can still be read. Back at 1, the wrapper has released
    // exactly once, and the release below balances this retain.
    Cocoa::Send<id>(native, "retain");
  }
  EXPECT_EQ(RetainCount(native), 1u);
  Cocoa::Send<void>(native, "release");
}

TEST_F(NSViewTest, TheFactoryWrapsViewsAsViews) {
  Cocoa::RegisterAppKitWrappers();
  auto view = NewView();
  auto wrapped = Cocoa::NSObjectFromNSPtr(view->Id(), false, false);
  // The cast succeeds only if the factory chose the view wrapper; a plain object wrapper with the
  // same id would fail here.
  ASSERT_NE(std::dynamic_pointer_cast<NSView>(wrapped), nullptr);
  EXPECT_EQ(wrapped->Id(), view->Id());
}

TEST_F(NSViewTest, BuildsAndQueriesTheTree) {
  auto root = NewView(), first = NewView(1), second = NewView(2), third = NewView(3);
  root->AddSubview(first);
  root->AddSubview(second);
  // Below places third just behind first, so [first, second] becomes [third, first, second].
  root->AddSubviewPositionedRelativeTo(third, NSView::NSWindowOrderingMode::Below, first);
  EXPECT_EQ(SubviewIds(*root), (std::vector<id>{third->Id(), first->Id(), second->Id()}));
  EXPECT_EQ(first->Superview()->Id(), root->Id());
  EXPECT_TRUE(first->IsDescendantOf(root));
  EXPECT_FALSE(root->IsDescendantOf(first));
  EXPECT_EQ(first->AncestorSharedWithView(second)->Id(), root->Id());

  int comparisons = 0;
  root->SortSubviewsUsingFunction(&ByDescendingX, &comparisons);
  // A count above zero shows that both the function and its context pointer got through the
  // wrapper to the native sort.
  EXPECT_GT(comparisons, 0);
  EXPECT_EQ(SubviewIds(*root), (std::vector<id>{third->Id(), second->Id(), first->Id()}));

  auto replacement = NewView(4);
  // The replacement takes second's place, giving [third, replacement, first]. Second is then
  // already out of the tree, so removing it again leaves root's list alone, and removing third
  // leaves [replacement, first].
  root->ReplaceSubviewWith(second, replacement);
  second->RemoveFromSuperviewWithoutNeedingDisplay();
  third->RemoveFromSuperview();
  EXPECT_EQ(SubviewIds(*root), (std::vector<id>{replacement->Id(), first->Id()}));
  EXPECT_EQ(third->Superview()->Id(), nullptr);

  // Sets the whole list at once: replacement and first drop out, and second, removed above, comes
  // back.
  root->SetSubviews(fw::New<Cocoa::NSArray>(std::vector<fw::Ref<Cocoa::NSObject>>{second}));
  EXPECT_EQ(SubviewIds(*root), (std::vector<id>{second->Id()}));
  // These two lookups answer a null reference when nothing is found, unlike Superview, which
  // answers a wrapper holding no object.
  EXPECT_EQ(root->WithTag(12345), nullptr);
  EXPECT_EQ(root->EnclosingScrollView(), nullptr);
}

TEST_F(NSViewTest, NilArgumentsRaiseBeforeAnythingIsSent) {
  auto root = NewView(), child = NewView();
  // The child is valid and just the neighbour is null, so the empty list checked next shows that
  // the exception came before the child was inserted.
  EXPECT_THROW(root->AddSubviewPositionedRelativeTo(child, NSView::NSWindowOrderingMode::Above, nullptr),
               fw::NilObjectException);
  EXPECT_TRUE(SubviewIds(*root).empty());
  EXPECT_THROW(root->WillMoveToSuperView(nullptr), fw::NilObjectException);
  EXPECT_THROW(root->SetSubviews(nullptr), fw::NilObjectException);
  EXPECT_THROW(root->SetNextKeyView(nullptr), fw::NilObjectException);
  EXPECT_THROW(root->SetTooltip(nullptr), fw::NilObjectException);
}

TEST_F(NSViewTest, MissingNeighboursAreWrappersWithoutAnObject) {
  auto view = NewView();
  const std::vector<fw::Ref<Cocoa::NSObject>> answers{
      view->Superview(),     view->Window(),         view->NextKeyView(),         view->PreviousKeyView(),
      view->NextValidKeyView(), view->PreviousValidKeyView(), view->EnclosingMenuItem()};
  for (size_t index = 0; index < answers.size(); ++index) {
    // This must be an ASSERT: a null reference would otherwise be dereferenced on the next line.
    ASSERT_NE(answers[index], nullptr) << index;
    EXPECT_EQ(answers[index]->Id(), nullptr) << index;
  }
  // An empty wrapper can still be asked for values and answers zeros, so calls can be chained
  // without a null check.
  EXPECT_EQ(view->Superview()->Frame(), NSRect{});
}

TEST_F(NSViewTest, WillMoveToWindowPassesNilForNil) {
  NSView view(Cocoa::NSObject::Initialize(Cocoa::NSObject::Allocate(WindowNotingViewClass())), true);
  // Nil is a valid argument here, meaning that the view leaves its window, so it is passed on
  // where WillMoveToSuperView throws.
  view.WillMoveToWindow(nullptr);
  EXPECT_EQ(gAnnouncedWindow, nullptr);
}

TEST_F(NSViewTest, GeometryReadsBackWhatWasSet) {
  auto view = NewView();
  view->FrameOrigin({5, 6});
  view->FrameSize({70, 80});
  EXPECT_EQ(view->Frame(), (NSRect{{5, 6}, {70, 80}}));
  view->SetBounds({{1, 2}, {35, 40}});
  EXPECT_EQ(view->Bounds(), (NSRect{{1, 2}, {35, 40}}));
  // Bounds of 35 by 40 in a frame of 70 by 80 doubled the scale. Going back to origin zero and the
  // frame's size restores one to one before the next steps.
  view->BoundsOrigin({0, 0});
  view->BoundsSize({70, 80});
  // Moving the origin to (10, 20) shifts the bounds the other way, from (0, 0) to (-10, -20).
  view->TranslateOriginToPoint({10, 20});
  EXPECT_EQ(view->Bounds().origin, (NSPoint{-10, -20}));
  // Units twice as large halve the bounds, 70 by 80 to 35 by 40. The view is now scaled but not
  // rotated, so the two queries below must differ; they have to come before the rotation.
  view->ScaleUnitSquareToSize({2, 2});
  EXPECT_EQ(view->Bounds().size, (NSSize{35, 40}));
  EXPECT_TRUE(view->IsRotatedOrScaledFromBase());
  EXPECT_FALSE(view->IsRotatedFromBase());
  view->BoundsRotation(30);
  EXPECT_DOUBLE_EQ(view->BoundsRotation(), 30);
  view->SetFrameRotation(15);
  EXPECT_DOUBLE_EQ(view->FrameRotation(), 15);
  EXPECT_FALSE(view->IsFlipped());

  // Bit 40 would be lost if the mask passed through a 32-bit integer on the way in or out.
  view->SetAutoresizingMask(0x3f | (uint64_t(1) << 40));
  EXPECT_EQ(view->AutoresizingMask(), 0x3f | (uint64_t(1) << 40));
  view->SetHidden(true);
  auto child = NewView();
  view->AddSubview(child);
  EXPECT_TRUE(view->Hidden());
  EXPECT_FALSE(child->Hidden());
  EXPECT_TRUE(child->HiddenOrHasHiddenAncestor());
}

// Outside a window a view's own points are its pixels.
TEST_F(NSViewTest, BackingPixelsOutsideAWindowAreTheViewsPoints) {
  auto root = NewView(0, 0, 100, 100);
  // The quarter point must not affect the results. Aligned in root's coordinates, a left edge at
  // 0.5 would be 10.75, go outward to 10 and come back as -0.25 instead of 0.
  auto child = NewView(10.25, 20, 30, 30);
  root->AddSubview(child);
  constexpr uint64_t AllEdgesOutward = 0xF00, AllEdgesInward = 0xF, MinNearestAndLengthOutward = 0x30000 | 0x3000;
  // The edges 0.5 and 3.5 go outward to 0 and 4, and inward to 1 and 3, which leaves a length of
  // 2.
  EXPECT_EQ(child->BackingAlignedRect({{0.5, 0.5}, {3, 3}}, AllEdgesOutward), (NSRect{{0, 0}, {4, 4}}));
  EXPECT_EQ(child->BackingAlignedRect({{0.5, 0.5}, {3, 3}}, AllEdgesInward), (NSRect{{1, 1}, {2, 2}}));
  // The origin rounds to the nearest pixel, 0.5 to 1 and 0.25 to 0, while the lengths grow from
  // 3.2 to 4.
  EXPECT_EQ(child->BackingAlignedRect({{0.5, 0.25}, {3.2, 3.2}}, MinNearestAndLengthOutward),
            (NSRect{{1, 0}, {4, 4}}));
  EXPECT_EQ(child->ConvertPointFromBacking({3, 4}), (NSPoint{3, 4}));
}

TEST_F(NSViewTest, SelectorsGNUstepLacksAnswerZeros) {
  auto view = NewView(0, 0, 10, 10);
  EXPECT_EQ(view->FocusRingMaskBounds(), NSRect{});
  EXPECT_FALSE(view->WantsLayer());
  view->SetWantsLayer(true);
  EXPECT_FALSE(view->WantsLayer());
  EXPECT_FALSE(view->EnterFullScreenModeWithOptions(fw::New<Cocoa::NSScreen>(nullptr, false), nullptr));
  EXPECT_FALSE(view->IsInFullScreenMode());
  // These calls have no result to compare; they pass by returning without an exception.
  view->DidHide();
  view->WillDraw();
  view->TranslateRectsNeedingDisplayInRectBy({{0, 0}, {5, 5}}, {1, 1});
}

TEST_F(NSViewTest, KeyViewsLinkBothWays) {
  auto first = NewView(), second = NewView();
  first->SetNextKeyView(second);
  EXPECT_EQ(first->NextKeyView()->Id(), second->Id());
  EXPECT_EQ(second->PreviousKeyView()->Id(), first->Id());
}

TEST_F(NSViewTest, ScrollRectByTakesThePointAsTheOffset) {
  // A view that notes the offset it is asked to scroll by.
  static NSSize offset;
  // The lambda becomes a plain function pointer and so cannot capture, which is why offset is
  // static. The encoding has to spell out the rectangle and size structures just as the lambda
  // takes them.
  static Class cls = Cocoa::MakeDelegateClass(
      "LWTestScrollNotingView", "NSView",
      {{"scrollRect:by:",
        Cocoa::RecordingDouble::Implementation(+[](id, SEL, NSRect, NSSize by) { offset = by; }),
        "v@:{_NSRect={_NSPoint=dd}{_NSSize=dd}}{_NSSize=dd}"}});
  NSView view(Cocoa::NSObject::Initialize(Cocoa::NSObject::Allocate(cls)), true);
  // The native method takes a size, so the point's x arrives as the width and its y as the height.
  view.ScrollRectBy({{0, 0}, {10, 10}}, {3, 4});
  EXPECT_EQ(offset, (NSSize{3, 4}));
}

// A view with its own header and footer that moves proposed page edges.
id Attributed(const char* text) {
  id string = Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSAttributedString"), "initWithString:", text);
  // Callers get a reference they do not own, as Cocoa expects from methods such as pageHeader.
  return Cocoa::Send<id>(string, "autorelease");
}
id Header(id, SEL) { return Attributed("Header"); }
id Footer(id, SEL) { return Attributed("Footer"); }
// Answers through the pointer with the top or left edge plus one, a value that cannot be mistaken
// for the proposed edge. The height and width selectors share this signature, so one function
// serves both.
void MoveEdge(id, SEL, double* edge, double first, double, double) { *edge = first + 1; }
Class PaginatedViewClass() {
  using Cocoa::RecordingDouble;
  static Class cls = Cocoa::MakeDelegateClass(
      "LWTestPaginatedView", "NSView",
      {{"pageHeader", RecordingDouble::Implementation(&Header), "@@:"},
       {"pageFooter", RecordingDouble::Implementation(&Footer), "@@:"},
       {"adjustPageHeightNew:top:bottom:limit:", RecordingDouble::Implementation(&MoveEdge), "v@:^dddd"},
       {"adjustPageWidthNew:left:right:limit:", RecordingDouble::Implementation(&MoveEdge), "v@:^dddd"}});
  return cls;
}

TEST_F(NSViewTest, PaginationHandsTheKitsAnswersBackWithoutChangingTheArguments) {
  NSView view(Cocoa::Send<id>(Cocoa::NSObject::Allocate(PaginatedViewClass()), "initWithFrame:",
                              NSRect{{0, 0}, {10, 10}}),
              true);
  EXPECT_EQ(Cocoa::Send<std::string>(view.PageHeader()->Id(), "string"), "Header");
  EXPECT_EQ(Cocoa::Send<std::string>(view.PageFooter()->Id(), "string"), "Footer");

  const double proposed = 50;
  double adjusted = 0;
  // The native method overwrites the edge it is given, yet proposed must stay 50; the answer, 10 +
  // 1, arrives in the last argument instead.
  view.AdjustPageHeightNewTopBottomLimit(proposed, 10, 60, 40, &adjusted);
  EXPECT_EQ(adjusted, 11);
  view.AdjustPageWidthNewLeftRightLimit(proposed, 20, 60, 40, &adjusted);
  EXPECT_EQ(adjusted, 21);
  // The last argument may be left out; the answer is then dropped and proposed still keeps its
  // value.
  view.AdjustPageWidthNewLeftRightLimit(proposed, 30, 60, 40);
  EXPECT_EQ(proposed, 50);
}

} // namespace
