// Cocoa::NSView: printing, pagination, EPS and PDF.
#include "appkit/NSAttributedString.h"
#include "appkit/NSPasteboard.h"
#include "appkit/NSView.h"
#include "foundation/NSData.h"
#include "foundation/NSString.h"

namespace Cocoa {

void NSView::Print(void* sender) { Send<void>("print:", sender); }
// These calls nest: BeginDocument, then BeginPageInRectAtPlacement and EndPage for each page, then
// EndDocument.
void NSView::BeginDocument() { Send<void>("beginDocument"); }
void NSView::EndDocument() { Send<void>("endDocument"); }
void NSView::BeginPageInRectAtPlacement(const NSRect& pageRect, const NSPoint& placement) {
  Send<void>("beginPageInRect:atPlacement:", pageRect, placement);
}
void NSView::EndPage() { Send<void>("endPage"); }
void NSView::DrawPageBorderWithSize(const NSSize& size) { Send<void>("drawPageBorderWithSize:", size); }
void NSView::DrawSheetBorderWithSize(const NSSize& size) { Send<void>("drawSheetBorderWithSize:", size); }
fw::Ref<NSString> NSView::PrintJobTitle() const { return WrapAlways<NSString>(Send<id>("printJobTitle")); }
fw::Ref<NSAttributedString> NSView::PageHeader() const {
  return WrapAlways<NSAttributedString>(Send<id>("pageHeader"));
}
fw::Ref<NSAttributedString> NSView::PageFooter() const {
  return WrapAlways<NSAttributedString>(Send<id>("pageFooter"));
}

// The range is taken by value and its address given to the kit, which may overwrite it. The
// caller's own variable changes only through pageRange, which may be null.
bool NSView::KnowsPageRange(NSRange range, NSRange* pageRange) const {
  const bool knows = Send<bool>("knowsPageRange:", &range);
  // Copied whatever the answer is, so the result counts only when the method returns true. A view
  // with five pages would give location 1 and length 5, since pages are numbered from 1.
  if (pageRange) *pageRange = range;
  return knows;
}
// Useful once KnowsPageRange has returned true; the page number must lie in the range reported
// there.
NSRect NSView::RectForPage(int64_t page) const { return Send<NSRect>("rectForPage:", page); }
NSPoint NSView::LocationOfPrintRect(const NSRect& rect) const { return Send<NSPoint>("locationOfPrintRect:", rect); }
// A fraction of the page, not a length: it bounds how far the automatic page break may be moved to
// avoid cutting through content.
double NSView::HeightAdjustLimit() const { return Send<double>("heightAdjustLimit"); }
double NSView::WidthAdjustLimit() const { return Send<double>("widthAdjustLimit"); }
void NSView::AdjustPageHeightNewTopBottomLimit(double newBottom, double top, double bottom, double limit,
                                               double* adjustedBottom) {
  // newBottom is both input and output: the kit gets the address of this local copy. If 700 goes
  // in and the view moves the break to 680, adjustedBottom receives 680; if the view leaves it
  // alone, it receives 700. A null adjustedBottom drops the result.
  Send<void>("adjustPageHeightNew:top:bottom:limit:", &newBottom, top, bottom, limit);
  if (adjustedBottom) *adjustedBottom = newBottom;
}
void NSView::AdjustPageWidthNewLeftRightLimit(double newRight, double left, double right, double limit,
                                              double* adjustedRight) {
  // Works like the height form, with newRight as the value that the kit may move.
  Send<void>("adjustPageWidthNew:left:right:limit:", &newRight, left, right, limit);
  if (adjustedRight) *adjustedRight = newRight;
}

// By the kit's naming rule, a dataWith... method returns an object that the caller does not own,
// so it is wrapped as borrowed. The PDF form does the same.
fw::Ref<NSData> NSView::DataWithEPSInsideRect(const NSRect& rect) const {
  return WrapBorrowed<NSData>(Send<id>("dataWithEPSInsideRect:", rect));
}
fw::Ref<NSData> NSView::DataWithPDFInsideRect(const NSRect& rect) const {
  return WrapBorrowed<NSData>(Send<id>("dataWithPDFInsideRect:", rect));
}
void NSView::WriteEPSInsideRectToPasteboard(const NSRect& rect, const fw::Ref<NSPasteboard>& pasteboard) const {
  Send<void>("writeEPSInsideRect:toPasteboard:", rect, pasteboard);
}
void NSView::WritePDFInsideRectToPasteboard(const NSRect& rect, const fw::Ref<NSPasteboard>& pasteboard) const {
  Send<void>("writePDFInsideRect:toPasteboard:", rect, pasteboard);
}

} // namespace Cocoa
