#pragma once
// CoreGraphics::CGPDFPage: one page of a PDF document; its boxes,
// dictionary, document, number, rotation and the transform that fits a box
// into a rectangle. An empty wrapper answers its defaults and resolves nothing.
#include <cstdint>

#include "coregraphics/CGGeometry.h"
#include "coregraphics/CGObject.h"
#include "coregraphics/CGPDFObjects.h"

namespace CoreGraphics {

class CGPDFDocument;

class CGPDFPage : public CGObject {
public:
  CGPDFPage(CoreFoundation::CFTypeRef ref, bool owned) : CGObject(ref, owned, ClassID()) {}

  static uint64_t ClassID();

  // CGRectNull for an empty wrapper.
  virtual CGRect BoxRect(CGPDFBox box) const;
  virtual fw::Ref<CGPDFDictionary> Dictionary() const;
  // Retained; a wrapper even when the layer answers none.
  virtual fw::Ref<CGPDFDocument> Document() const;
  // rotation counts quarter turns; CGAffineTransformIdentity for an empty wrapper.
  virtual CGAffineTransform DrawingTransform(CGPDFBox box, const CGRect& rect, int64_t rotation,
                                             bool preserveAspectRatio) const;

  int64_t Number() const;
  int64_t RotationAngleInDegrees() const;
};

} // namespace CoreGraphics
