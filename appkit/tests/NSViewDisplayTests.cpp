// The view wrapper with a display: views of framework windows, tool tips,
// drawing, focus, caching, EPS and PDF data, and printing into a file.
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "appkit/NSBitmapImageRep.h"
#include "appkit/NSColor.h"
#include "appkit/NSEvent.h"
#include "appkit/NSMenu.h"
#include "appkit/NSPasteboard.h"
#include "appkit/NSView.h"
#include "appkit/NSWindow.h"
#include "appkit/tests/AppKitTestSupport.h"
#include "bridge/ClassLookup.h"
#include "bridge/DelegateClass.h"
#include "bridge/Messaging.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RecordingDouble.h"
#include "corefoundation/Frameworks.h"
#include "coregraphics/CGImage.h"
#include "native/coregraphics/CoreGraphics.h"
#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "foundation/NSString.h"
#include "gui/Controls.h"
#include "gui/Picture.h"

#include <gtest/gtest.h>

extern "C" IMP method_getImplementation(Method method);
extern "C" id GSCurrentServer(void);

namespace {

using Cocoa::NSRange;
using Cocoa::NSRect;
using Cocoa::NSView;
using Cocoa::NSWindow;

// A framework window with two buttons in reverse focus order.
class ButtonsWindow : public appkit_testing::TestWindow {
protected:
  void CreateControls() override {
    auto first = fw::New<fw::PushButton>("First", "First");
    auto second = fw::New<fw::PushButton>("Second", "Second");
    first->TabIndex = 1;
    second->TabIndex = 0;
    Add(first);
    Add(second);
  }
};

// A view that fills itself red.
void FillRed(id self, SEL, NSRect) {
  Cocoa::Send<void>(Cocoa::Send<id>(Cocoa::CachedClass<"NSColor">(), "redColor"), "set");
  Cocoa::Send<void>(Cocoa::CachedClass<"NSBezierPath">(), "fillRect:", Cocoa::Send<NSRect>(self, "bounds"));
}
Class RedViewClass() {
  static Class cls = Cocoa::MakeDelegateClass(
      "LWTestRedView", "NSView",
      {{"drawRect:", Cocoa::RecordingDouble::Implementation(&FillRed), "v@:{_NSRect={_NSPoint=dd}{_NSSize=dd}}"}});
  return cls;
}

// A view red in its lower-left 30 × 30 points alone.
void FillLowerLeftRed(id, SEL, NSRect) {
  Cocoa::Send<void>(Cocoa::Send<id>(Cocoa::CachedClass<"NSColor">(), "redColor"), "set");
  Cocoa::Send<void>(Cocoa::CachedClass<"NSBezierPath">(), "fillRect:", NSRect{{0, 0}, {30, 30}});
}
Class LowerLeftRedViewClass() {
  static Class cls = Cocoa::MakeDelegateClass(
      "LWTestLowerLeftRedView", "NSView",
      {{"drawRect:", Cocoa::RecordingDouble::Implementation(&FillLowerLeftRed), "v@:{_NSRect={_NSPoint=dd}{_NSSize=dd}}"}});
  return cls;
}
// The same, flipped: red in its upper-left 30 × 30 points.
unsigned char AnswerYes(id, SEL) { return 1; }
Class FlippedLowerLeftRedViewClass() {
  static Class cls = Cocoa::MakeDelegateClass(
      "LWTestFlippedLowerLeftRedView", "NSView",
      {{"drawRect:", Cocoa::RecordingDouble::Implementation(&FillLowerLeftRed),
        "v@:{_NSRect={_NSPoint=dd}{_NSSize=dd}}"},
       {"isFlipped", reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(&AnswerYes)), "C@:"}});
  return cls;
}

// A view of three pages that notes the print operation's hooks, then lets
// NSView do its part.
std::vector<std::string> gHooks;
template <class... A> void Inherited(id self, SEL selector, A... args) {
  IMP inherited = method_getImplementation(class_getInstanceMethod(Cocoa::CachedClass<"NSView">(), selector));
  reinterpret_cast<void (*)(id, SEL, A...)>(reinterpret_cast<void*>(inherited))(self, selector, args...);
}
void NoteHook(id self, SEL selector) {
  gHooks.emplace_back(sel_getName(selector));
  Inherited(self, selector);
}
void NoteBeginPage(id self, SEL selector, NSRect page, Cocoa::NSPoint placement) {
  gHooks.emplace_back(sel_getName(selector));
  Inherited(self, selector, page, placement);
}
unsigned char ThreePages(id, SEL, NSRange* range) {
  *range = {1, 3};
  return 1;
}
NSRect PageRect(id self, SEL, int64_t) { return Cocoa::Send<NSRect>(self, "bounds"); }
Class ThreePageViewClass() {
  using Cocoa::RecordingDouble;
  static Class cls = Cocoa::MakeDelegateClass(
      "LWTestThreePageView", "NSView",
      {{"knowsPageRange:", RecordingDouble::Implementation(&ThreePages), "C@:^{_NSRange=QQ}"},
       {"rectForPage:", RecordingDouble::Implementation(&PageRect), "{_NSRect={_NSPoint=dd}{_NSSize=dd}}@:q"},
       {"beginDocument", RecordingDouble::Implementation(&NoteHook), "v@:"},
       {"beginPageInRect:atPlacement:", RecordingDouble::Implementation(&NoteBeginPage),
        "v@:{_NSRect={_NSPoint=dd}{_NSSize=dd}}{_NSPoint=dd}"},
       {"endPage", RecordingDouble::Implementation(&NoteHook), "v@:"},
       {"endDocument", RecordingDouble::Implementation(&NoteHook), "v@:"}});
  return cls;
}

fw::Ref<NSView> NewView(Class cls, const NSRect& frame) {
  return fw::New<NSView>(Cocoa::Send<id>(Cocoa::NSObject::Allocate(cls), "initWithFrame:", frame), true);
}

// A native window showing `view` as its content.
fw::Ref<NSWindow> WindowShowing(const fw::Ref<NSView>& view) {
  auto window = fw::New<NSWindow>(NSRect{{100, 100}, view->Frame().size}, 0x1,
                                  NSWindow::NSBackingStoreType::Buffered, false);
  window->SetContentView(view);
  window->OrderFront();
  return window;
}

std::string Prefix(const fw::Ref<Cocoa::NSData>& data, size_t length) {
  return data ? data->StringValue().substr(0, length) : "(Nil)";
}

class NSViewDisplayTest : public Cocoa::PooledTest {};

TEST_F(NSViewDisplayTest, TheContentViewOfAFrameworkWindowHoldsItsControlsInFocusOrder) {
  auto window = fw::Window::Create<ButtonsWindow>();
  auto content = NSWindow(std::static_pointer_cast<fw::Window>(window)).ContentView();
  EXPECT_TRUE(content->IsFlipped());
  std::vector<id> subviews;
  for (const auto& view : Cocoa::WrapElements<NSView>(content->Subviews()->Id())) subviews.push_back(view->Id());
  std::vector<id> controls;
  for (const auto& control : window->Controls()) controls.push_back(control->NativeView());
  EXPECT_EQ(subviews, controls);

  auto order = window->FocusOrder();
  NSView first(order[0]->FocusView(), false);
  EXPECT_EQ(first.NextKeyView()->Id(), order[1]->FocusView());
  EXPECT_EQ(first.Window()->Id(), window->Handle());
  window->Close();
}

TEST_F(NSViewDisplayTest, ToolTipsComeBackAsNewStrings) {
  auto view = fw::New<NSView>(0, 0, 100, 50);
  auto empty = view->Tooltip();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->StringValue(), "");
  view->SetTooltip(fw::New<Cocoa::NSString>("Heals 2d8"));
  auto first = view->Tooltip(), second = view->Tooltip();
  EXPECT_EQ(first->StringValue(), "Heals 2d8");
  EXPECT_EQ(second->StringValue(), "Heals 2d8");
  EXPECT_NE(first->Id(), second->Id());
  // Tags of tip rectangles (these need the tip panel, so the application),
  // counted by GNUstep's keeper of the view's tips.
  const auto rectangles = [&] {
    return Cocoa::Send<uint64_t>(Cocoa::Send<id>(objc_getClass("GSToolTips"), "tipsForView:", view->Id()),
                                 "count");
  };
  const uint64_t before = rectangles();
  const int64_t tag = view->AddToolTipRectOwnerUserData({{0, 0}, {10, 10}}, view->Id(), nullptr);
  const int64_t other = view->AddToolTipRectOwnerUserData({{10, 0}, {10, 10}}, view->Id(), nullptr);
  EXPECT_GT(tag, 0);
  EXPECT_NE(other, tag);
  EXPECT_EQ(rectangles(), before + 2);
  view->RemoveToolTip(tag);
  EXPECT_EQ(rectangles(), before + 1);
  view->RemoveAllToolTips();
  EXPECT_EQ(rectangles(), before);
}

TEST_F(NSViewDisplayTest, ADrawingViewIsCachedIntoABitmap) {
  auto view = NewView(RedViewClass(), {{0, 0}, {40, 30}});
  auto window = WindowShowing(view);
  const NSRect bounds = view->Bounds();
  auto bitmap = view->BitmapImageRepForCachingDisplayInRect(bounds);
  ASSERT_TRUE(Cocoa::IsValid(bitmap));
  view->CacheDisplayInRectToBitmapImageRep(bounds, bitmap);
  auto color = bitmap->GetColor(20, 15);
  EXPECT_NEAR(color->RedComponent(), 1.0, 0.01);
  EXPECT_NEAR(color->GreenComponent(), 0.0, 0.01);
  EXPECT_THROW(view->CacheDisplayInRectToBitmapImageRep(bounds, nullptr), fw::NilObjectException);
  window->Close();
}

// A blank bitmap of that many pixels.
fw::Ref<Cocoa::NSBitmapImageRep> BlankBitmap(int64_t width, int64_t height) {
  return fw::New<Cocoa::NSBitmapImageRep>(CoreGraphics::CGImage::NewCGImage(fw::New<fw::Picture>(width, height)));
}

// A scaled view's rectangle covers more pixels in the window than it
// measures: a bitmap of its measure cannot hold them and stays as it was,
// one of the covered pixels is filled.
TEST_F(NSViewDisplayTest, ABitmapTooSmallForTheCoveredPixelsIsNotCachedInto) {
  auto view = NewView(RedViewClass(), {{0, 0}, {40, 30}});
  auto window = WindowShowing(view);
  view->ScaleUnitSquareToSize({2, 2});
  const NSRect bounds = view->Bounds();
  ASSERT_EQ((Cocoa::NSSize{20, 15}), bounds.size);
  auto small = BlankBitmap(20, 15);
  view->CacheDisplayInRectToBitmapImageRep(bounds, small);
  EXPECT_NEAR(small->GetColor(5, 5)->RedComponent(), 0.0, 0.01);
  auto covered = BlankBitmap(40, 30);
  view->CacheDisplayInRectToBitmapImageRep(bounds, covered);
  EXPECT_NEAR(covered->GetColor(30, 20)->RedComponent(), 1.0, 0.01);
  window->Close();
}

TEST_F(NSViewDisplayTest, FocusLocksOnlyInAWindow) {
  NSView outside(0, 0, 20, 20);
  EXPECT_FALSE(outside.LockFocusIfCanDraw());
  auto focus = NSView::FocusView();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->Id(), nullptr);

  auto view = NewView(RedViewClass(), {{0, 0}, {20, 20}});
  auto window = WindowShowing(view);
  ASSERT_TRUE(view->LockFocusIfCanDraw());
  EXPECT_EQ(NSView::FocusView()->Id(), view->Id());
  view->UnlockFocus();
  EXPECT_EQ(view->DefaultFocusRingType(), outside.DefaultFocusRingType());
  view->SetFocusRingType(NSView::NSFocusRingType::None);
  EXPECT_EQ(view->FocusRingType(), NSView::NSFocusRingType::None);
  window->Close();
}

TEST_F(NSViewDisplayTest, OutsideALiveResizeTheWholeViewIsExposed) {
  auto view = NewView(RedViewClass(), {{0, 0}, {40, 30}});
  auto window = WindowShowing(view);
  EXPECT_FALSE(view->InLiveResize());
  NSRect first{{1, 2}, {3, 4}};
  int64_t count = -1;
  std::array<NSRect, 4> all;
  view->GetRectsExposedDuringLiveResizeCount(first, count, &all);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(first, view->Bounds());
  EXPECT_EQ(all[0], first);
  window->Close();
}

// A mouse event of `type` at `location` in the window.
fw::Ref<Cocoa::NSEvent> MouseEvent(uint64_t type, const NSWindow& window, Cocoa::NSPoint location) {
  return Cocoa::WrapBorrowed<Cocoa::NSEvent>(Cocoa::Send<id>(
      Cocoa::CachedClass<"NSEvent">(),
      "mouseEventWithType:location:modifierFlags:timestamp:windowNumber:context:eventNumber:clickCount:pressure:",
      type, location, uint64_t(0), 0.0, window.WindowNumber(), nullptr, int64_t(0), int64_t(1), 1.0f));
}
constexpr uint64_t RightMouseDown = 3, MouseMoved = 5;

// What the tracking owner was told: the message, the tag and the user data.
std::vector<std::string> gCrossings;
void NoteCrossing(id, SEL selector, id event) {
  gCrossings.push_back(std::string(sel_getName(selector)) + " " +
                       std::to_string(Cocoa::Send<int64_t>(event, "trackingNumber")) + " " +
                       std::to_string(reinterpret_cast<uintptr_t>(Cocoa::Send<void*>(event, "userData"))));
}

TEST_F(NSViewDisplayTest, ATrackingRectangleTellsItsOwnerOfEachCrossingUntilRemoved) {
  const IMP note = Cocoa::RecordingDouble::Implementation(&NoteCrossing);
  Cocoa::RecordingDouble owner("LWTestTrackingOwner", {{"mouseEntered:", "v@:@", note}, {"mouseExited:", "v@:@", note}});
  id ownerObject = owner.NewInstance();
  auto view = fw::New<NSView>(NSRect{{10, 10}, {100, 50}});
  auto window = WindowShowing(fw::New<NSView>(NSRect{{0, 0}, {200, 120}}));
  window->ContentView()->AddSubview(view);
  gCrossings.clear();
  const int64_t tag = view->AddTrackingRect({{0, 0}, {40, 40}}, ownerObject, reinterpret_cast<void*>(0x5eed), false);
  ASSERT_GT(tag, 0);
  const auto move = [&](Cocoa::NSPoint at) { Cocoa::Send<void>(window->Id(), "sendEvent:", MouseEvent(MouseMoved, *window, at)->Id()); };
  move({5, 5});    // outside (the view starts at 10, 10)
  move({20, 20});  // inside
  move({100, 100}); // outside again
  const std::string tail = " " + std::to_string(tag) + " " + std::to_string(0x5eed);
  EXPECT_EQ(gCrossings, (std::vector<std::string>{"mouseEntered:" + tail, "mouseExited:" + tail}));
  view->RemoveTrackingRect(tag);
  move({20, 20});
  EXPECT_EQ(gCrossings.size(), 2u);
  window->Close();
  Cocoa::ReleaseQuietly(ownerObject);
}

TEST_F(NSViewDisplayTest, DraggedTypesReachTheWindowServerAndLeaveIt) {
  auto view = fw::New<NSView>(NSRect{{10, 10}, {100, 50}});
  auto window = WindowShowing(fw::New<NSView>(NSRect{{0, 0}, {200, 120}}));
  window->ContentView()->AddSubview(view);
  const auto serverTypes = [&] {
    id types = Cocoa::Send<id>(GSCurrentServer(), "dragTypesForWindow:", window->Id());
    std::vector<std::string> names;
    for (const std::string type : {"NSStringPboardType", "NSFilenamesPboardType"})
      if (types && Cocoa::Send<id>(types, "member:", fw::New<Cocoa::NSString>(type)->Id())) names.push_back(type);
    return names;
  };
  EXPECT_FALSE(Cocoa::IsValid(view->RegisteredDraggedTypes()));
  view->RegisterForDraggedTypes(fw::New<Cocoa::NSArray>(std::vector<std::string>{"NSStringPboardType",
                                                                                   "NSFilenamesPboardType"}));
  const auto registered = view->RegisteredDraggedTypes();
  ASSERT_TRUE(Cocoa::IsValid(registered));
  EXPECT_EQ(Cocoa::NSArray::StringsOf(registered->Id()),
            (std::vector<std::string>{"NSStringPboardType", "NSFilenamesPboardType"}));
  EXPECT_EQ(serverTypes(), (std::vector<std::string>{"NSStringPboardType", "NSFilenamesPboardType"}));
  view->UnregisterDraggedTypes();
  EXPECT_FALSE(Cocoa::IsValid(view->RegisteredDraggedTypes()));
  EXPECT_TRUE(serverTypes().empty());
  window->Close();
}

// The menu of a right click is the view's own, else its class's; NSView has none.
TEST_F(NSViewDisplayTest, AViewsMenuForAnEventIsItsOwnElseItsClasss) {
  auto view = fw::New<NSView>(NSRect{{0, 0}, {100, 50}});
  auto window = WindowShowing(view);
  const auto click = MouseEvent(RightMouseDown, *window, {20, 20});
  EXPECT_FALSE(Cocoa::IsValid(view->DefaultMenu()));
  EXPECT_FALSE(Cocoa::IsValid(view->MenuForEvent(click)));
  auto menu = fw::New<Cocoa::NSMenu>("Spell actions");
  Cocoa::Send<void>(view->Id(), "setMenu:", menu->Id());
  EXPECT_EQ(view->MenuForEvent(click)->Id(), menu->Id());

  NSView text(Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSTextView"), "initWithFrame:", NSRect{{0, 0}, {50, 50}}), true);
  const auto textMenu = text.MenuForEvent(click);
  ASSERT_TRUE(Cocoa::IsValid(textMenu));
  EXPECT_EQ(textMenu->Id(), Cocoa::Send<id>(Cocoa::CachedClass<"NSTextView">(), "defaultMenu"));
  EXPECT_THROW(view->MenuForEvent(nullptr), fw::NilObjectException);
  window->Close();
}

TEST_F(NSViewDisplayTest, EPSAndPDFDataBeginWithTheirMagic) {
  auto view = NewView(RedViewClass(), {{0, 0}, {40, 30}});
  auto window = WindowShowing(view);
  EXPECT_EQ(Prefix(view->DataWithEPSInsideRect(view->Bounds()), 10), "%!PS-Adobe");
  EXPECT_EQ(Prefix(view->DataWithPDFInsideRect(view->Bounds()), 5), "%PDF-");
  window->Close();
}

// The part `region` (in the page's points) of the first page of a PDF
// document drawn by the CoreGraphics layer into premultiplied ARGB pixels of
// its size, rows from the top.
std::vector<uint32_t> FirstPagePixels(const std::string& pdf, const NSRect& region) {
  const auto width = size_t(region.size.width), height = size_t(region.size.height);
  std::vector<uint32_t> pixels(width * height);
  CFDataRef bytes = CFDataCreate(nullptr, reinterpret_cast<const uint8_t*>(pdf.data()), CFIndex(pdf.size()));
  CGDataProviderRef provider = CGDataProviderCreateWithCFData(bytes);
  CGPDFDocumentRef document = CGPDFDocumentCreateWithProvider(provider);
  CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
  CGContextRef canvas = CGBitmapContextCreate(pixels.data(), width, height, 8, width * 4, rgb,
                                              kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little);
  CGContextTranslateCTM(canvas, -region.origin.x, -region.origin.y);
  if (document) CGContextDrawPDFPage(canvas, CGPDFDocumentGetPage(document, 1));
  CGContextFlush(canvas);
  for (CFTypeRef owned : {CFTypeRef(canvas), CFTypeRef(rgb), CFTypeRef(provider), CFTypeRef(bytes)}) CFRelease(owned);
  if (document) CFRelease(document);
  return pixels;
}

// Whether the pasteboard holds the one type, its data holding `part`.
::testing::AssertionResult HoldsDocument(const fw::Ref<Cocoa::NSPasteboard>& pasteboard, const std::string& type,
                                         const std::string& part) {
  if (pasteboard->Types() != std::vector<std::string>{type})
    return ::testing::AssertionFailure() << "not only " << type;
  if (pasteboard->DataForType(type)->StringValue().find(part) == std::string::npos)
    return ::testing::AssertionFailure() << type << " without " << part;
  return ::testing::AssertionSuccess();
}

// A rectangle's document is one page (a bounding box) of its size holding
// what the view draws there, and the writers put it on the pasteboard under
// its type; a rectangle without area has none.
TEST_F(NSViewDisplayTest, PDFAndEPSOfARectangleAreAPageOfItsSize) {
  auto view = NewView(LowerLeftRedViewClass(), {{0, 0}, {100, 60}});
  auto window = WindowShowing(view);
  // Red in its lower-left 10 × 10 points alone, as the view is where it meets the rectangle.
  const NSRect corner{{20, 20}, {20, 20}};
  const auto page = FirstPagePixels(view->DataWithPDFInsideRect(corner)->StringValue(), {{0, 0}, {20, 20}});
  constexpr uint32_t kRed = 0xFFFF0000;
  EXPECT_EQ(page[15 * 20 + 5], kRed); // rows from the top
  EXPECT_NE(page[15 * 20 + 15], kRed); // the window's background
  EXPECT_NE(page[5 * 20 + 5], kRed);

  const NSRect rect{{10, 10}, {50, 20}};
  const std::string pdf = view->DataWithPDFInsideRect(rect)->StringValue();
  const std::string eps = view->DataWithEPSInsideRect(rect)->StringValue();
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 50 20 ]"), std::string::npos);
  EXPECT_EQ(eps.substr(0, 10), "%!PS-Adobe");
  EXPECT_NE(eps.find("%%BoundingBox: 0 0 50 20"), std::string::npos);
  for (const std::string& document : {pdf, eps}) {
    EXPECT_NE(document.find("/Width 50"), std::string::npos); // the drawing's pixels
    EXPECT_NE(document.find("/Height 20"), std::string::npos);
  }
  EXPECT_FALSE(Cocoa::IsValid(view->DataWithPDFInsideRect({{10, 10}, {0, 20}})));
  EXPECT_FALSE(Cocoa::IsValid(view->DataWithEPSInsideRect({{10, 10}, {50, 0}})));

  const auto pasteboard = Cocoa::NSPasteboard::GetPasteboard();
  const std::string pdfType = Cocoa::NSPasteboard::NSPasteboardTypePDF();
  view->WritePDFInsideRectToPasteboard(rect, pasteboard);
  EXPECT_TRUE(HoldsDocument(pasteboard, pdfType, "/MediaBox [ 0 0 50 20 ]"));
  const std::string epsType = Cocoa::StringConstant("NSPostScriptPboardType");
  view->WriteEPSInsideRectToPasteboard(rect, pasteboard);
  EXPECT_TRUE(HoldsDocument(pasteboard, epsType, "%%BoundingBox: 0 0 50 20"));
  pasteboard->ReleaseGlobally();
  window->Close();
}

// A rectangle far larger than the view is a page of its size, blank but
// where the view is, which holds the view's drawing alone: the cost is the
// view's. A rectangle past the sides a page can have has no document, and
// the writers leave the pasteboard as it was.
TEST_F(NSViewDisplayTest, APageFarLargerThanTheViewHoldsTheViewsDrawingWhereTheViewIs) {
  // The view's origin lies 2,000 points right of the page's left edge and
  // 3,000 points from its bottom edge, or from its top where the view is
  // flipped; a region of 220 × 120 points of the page holds the view 10
  // points in, its red square in the region's lower or upper left.
  struct Case {
    Class cls;
    Cocoa::NSPoint region;
    int redRow; // rows from the top
  };
  for (const Case& one :
       {Case{LowerLeftRedViewClass(), {1990, 2990}, 105}, Case{FlippedLowerLeftRedViewClass(), {1990, 1890}, 15}}) {
    auto view = NewView(one.cls, {{0, 0}, {200, 100}});
    auto window = WindowShowing(view);
    const NSRect large{{-2000, -3000}, {5000, 5000}};
    const std::string pdf = view->DataWithPDFInsideRect(large)->StringValue();
    const std::string eps = view->DataWithEPSInsideRect(large)->StringValue();
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 5000 5000 ]"), std::string::npos);
    EXPECT_NE(eps.find("%%BoundingBox: 0 0 5000 5000"), std::string::npos);
    for (const std::string& document : {pdf, eps}) {
      EXPECT_NE(document.find("/Width 200"), std::string::npos); // the view's pixels, not the page's
      EXPECT_NE(document.find("/Height 100"), std::string::npos);
    }
    const auto near = FirstPagePixels(pdf, {one.region, {220, 120}});
    constexpr uint32_t kRed = 0xFFFF0000;
    EXPECT_EQ(near[one.redRow * 220 + 15], kRed); // the view's red square
    EXPECT_EQ(near[one.redRow * 220 + 5], 0u); // left of the view: blank
    EXPECT_EQ(near[5 * 220 + 100], 0u); // above the view and below it
    EXPECT_EQ(near[115 * 220 + 100], 0u);
    EXPECT_NE(near[60 * 220 + 100], 0u); // the view's window behind its drawing
    EXPECT_NE(near[60 * 220 + 100], kRed);
    window->Close();
  }

  auto view = NewView(LowerLeftRedViewClass(), {{0, 0}, {200, 100}});
  auto window = WindowShowing(view);
  const NSRect large{{-2000, -3000}, {5000, 5000}};
  // Less than a pixel of the view: a blank page.
  const std::string sliver = view->DataWithPDFInsideRect({{199.7, 0}, {100, 100}})->StringValue();
  EXPECT_NE(sliver.find("/MediaBox [ 0 0 100 100 ]"), std::string::npos);
  EXPECT_EQ(sliver.find("/Width"), std::string::npos);

  // Cairo's coordinates (24.8 fixed point) end at 2^23 - 1 points.
  const NSRect longest{{0, 0}, {8388607, 10}}, past{{0, 0}, {8388608, 10}};
  EXPECT_NE(view->DataWithPDFInsideRect(longest)->StringValue().find("/MediaBox [ 0 0 8388607 10 ]"),
            std::string::npos);
  EXPECT_NE(view->DataWithEPSInsideRect(longest)->StringValue().find("%%BoundingBox: 0 0 8388607 10"),
            std::string::npos);
  for (const NSRect& rect : {past, NSRect{{0, 0}, {1e9, 1e9}}}) {
    EXPECT_FALSE(Cocoa::IsValid(view->DataWithPDFInsideRect(rect)));
    EXPECT_FALSE(Cocoa::IsValid(view->DataWithEPSInsideRect(rect)));
  }

  const auto pasteboard = Cocoa::NSPasteboard::GetPasteboard();
  const std::string pdfType = Cocoa::NSPasteboard::NSPasteboardTypePDF();
  const std::string epsType = Cocoa::StringConstant("NSPostScriptPboardType");
  view->WritePDFInsideRectToPasteboard(large, pasteboard);
  EXPECT_TRUE(HoldsDocument(pasteboard, pdfType, "/MediaBox [ 0 0 5000 5000 ]"));
  view->WriteEPSInsideRectToPasteboard(past, pasteboard);
  view->WritePDFInsideRectToPasteboard(past, pasteboard);
  EXPECT_TRUE(HoldsDocument(pasteboard, pdfType, "/MediaBox [ 0 0 5000 5000 ]"));
  view->WriteEPSInsideRectToPasteboard(large, pasteboard);
  EXPECT_TRUE(HoldsDocument(pasteboard, epsType, "%%BoundingBox: 0 0 5000 5000"));
  pasteboard->ReleaseGlobally();
  window->Close();
}

// GNUstep counts a bitmap's bytes in 32 bits: a bitmap past 2^31 bytes is
// refused, one within is made of the rectangle's pixels.
TEST_F(NSViewDisplayTest, ABitmapForCachingPast2To31BytesIsNil) {
  auto view = NewView(RedViewClass(), {{0, 0}, {200, 100}});
  auto window = WindowShowing(view);
  const auto bitmap = view->BitmapImageRepForCachingDisplayInRect({{10, 10}, {50, 20}});
  ASSERT_TRUE(Cocoa::IsValid(bitmap));
  EXPECT_EQ(bitmap->PixelsWide(), 50);
  EXPECT_EQ(bitmap->PixelsHigh(), 20);
  for (const NSRect& rect : {NSRect{{0, 0}, {23171, 23171}}, NSRect{{0, 0}, {1e9, 1e9}}, NSRect{{0, 0}, {1e9, 1}}})
    EXPECT_FALSE(Cocoa::IsValid(view->BitmapImageRepForCachingDisplayInRect(rect)));
  window->Close();
}

// The print panel answers OK at once, and the shared print info saves
// into a file, so printing reaches no printer and never blocks.
long AnswerOK(id, SEL, id) { return 1; }

class PrintingTest : public NSViewDisplayTest {
protected:
  void SetUp() override {
    NSViewDisplayTest::SetUp();
    class_replaceMethod(Cocoa::CachedClass<"NSPrintPanel">(), sel_registerName("runModalWithPrintInfo:"),
                        Cocoa::RecordingDouble::Implementation(&AnswerOK), "q@:@");
    mPath = std::filesystem::temp_directory_path() / ("lorewright-print-" + std::to_string(getpid()) + ".ps");
    id info = Cocoa::Send<id>(Cocoa::CachedClass<"NSPrintInfo">(), "sharedPrintInfo");
    Cocoa::Send<void>(info, "setJobDisposition:", Cocoa::StringConstant("NSPrintSaveJob"));
    Cocoa::Send<void>(Cocoa::Send<id>(info, "dictionary"), "setObject:forKey:", mPath.string(),
                      Cocoa::StringConstant("NSPrintSavePath"));
  }
  void TearDown() override {
    std::filesystem::remove(mPath);
    NSViewDisplayTest::TearDown();
  }
  std::filesystem::path mPath;
};

TEST_F(PrintingTest, PrintWritesEveryPageTheViewAnnounces) {
  auto view = NewView(ThreePageViewClass(), {{0, 0}, {200, 100}});
  auto window = WindowShowing(view);
  const NSRange asked{7, 8};
  NSRange answered;
  EXPECT_TRUE(view->KnowsPageRange(asked, &answered));
  EXPECT_EQ(answered, (NSRange{1, 3}));
  EXPECT_EQ(asked, (NSRange{7, 8}));

  gHooks.clear();
  view->Print(nullptr);
  std::ifstream file(mPath);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str().substr(0, 14), "%!PS-Adobe-3.0");
  size_t pages = 0;
  for (size_t at = text.str().find("%%Page:"); at != std::string::npos; at = text.str().find("%%Page:", at + 1))
    ++pages;
  EXPECT_EQ(pages, 3u);
  EXPECT_EQ(gHooks, (std::vector<std::string>{"beginDocument", "beginPageInRect:atPlacement:", "endPage",
                                              "beginPageInRect:atPlacement:", "endPage",
                                              "beginPageInRect:atPlacement:", "endPage", "endDocument"}));
  window->Close();
}

} // namespace
