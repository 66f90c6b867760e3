/*
 * Answers questions about one PDF page by passing its reference to C functions looked up by name.
 * The members test the wrapper first, so the box conversions too run only for a page that is
 * there.
 */
#include "coregraphics/CGPDFPage.h"

#include "bridge/NativeNumbers.h"
#include "coregraphics/CGPDFDocument.h"
#include "native/coregraphics/CoreGraphics.h"

namespace CoreGraphics {

using Cocoa::NativeInteger;

uint64_t CGPDFPage::ClassID() {
  static const uint64_t id = CGPDFPageGetTypeID();
  return id;
}

CGRect CGPDFPage::BoxRect(CGPDFBox box) const {
  return *this ? Call<CGRect(int32_t)>("CGPDFPageGetBoxRect", NativeInteger<int32_t>(box, "CGPDFPageGetBoxRect"))
               : CGRectNull();
}

fw::Ref<CGPDFDictionary> CGPDFPage::Dictionary() const {
  return *this ? fw::New<CGPDFDictionary>(Call<void*()>("CGPDFPageGetDictionary")) : nullptr;
}

fw::Ref<CGPDFDocument> CGPDFPage::Document() const {
  return *this ? Borrowed<CGPDFDocument>(Call<const void*()>("CGPDFPageGetDocument")) : nullptr;
}

// The remainder keeps its sign: 5 quarter turns become 1 and pass 90 degrees, while -1 passes -90.
CGAffineTransform CGPDFPage::DrawingTransform(CGPDFBox box, const CGRect& rect, int64_t rotation,
                                              bool preserveAspectRatio) const {
  if (!*this) return CGAffineTransformIdentity();
  // Whole turns are dropped first: a large count neither overflows nor wraps into another angle.
  return Call<CGAffineTransform(int32_t, CGRect, int, bool)>("CGPDFPageGetDrawingTransform",
                                                             NativeInteger<int32_t>(box, "CGPDFPageGetDrawingTransform"),
                                                             rect, int(rotation % 4 * 90), preserveAspectRatio);
}

int64_t CGPDFPage::Number() const { return *this ? Call<size_t()>("CGPDFPageGetPageNumber") : 0; }
// These are degrees, whereas DrawingTransform counts quarter turns: 90 here corresponds to 1
// there.
int64_t CGPDFPage::RotationAngleInDegrees() const { return *this ? Call<int()>("CGPDFPageGetRotationAngle") : 0; }

} // namespace CoreGraphics
