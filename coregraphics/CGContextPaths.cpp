// CGContext: building and querying the current path, painting and clipping.
#include "coregraphics/CGContext.h"

#include "bridge/NativeNumbers.h"
#include "coregraphics/CGImage.h"
#include "coregraphics/CGPDFPage.h"
#include "coregraphics/CGPath.h"
#include "coregraphics/CGShading.h"
#include "native/coregraphics/CoreGraphics.h"

namespace CoreGraphics {

using Cocoa::NativeInteger;

// The type number is asked for on the first call and kept in a function static, so later calls
// cost nothing and concurrent first calls are serialised by the language.
uint64_t CGContext::ClassID() {
  static const uint64_t id = CGContextGetTypeID();
  return id;
}

// Packs the points into one contiguous block and passes the number of points, not bytes: three
// points make a 48-byte block and a count of 3. The signature names only the arguments after the
// context, which Call supplies itself. The local block has to stay alive until the native call
// returns.
void CGContext::CallWithPoints(std::string_view function, const std::vector<CGPoint>& points) {
  auto array = CArray(points);
  Call<void(const void*, size_t)>(function, array->Data(), points.size());
}

// Same scheme as for points, with 32 bytes to a rectangle, so two rectangles make 64 bytes and a
// count of 2.
void CGContext::CallWithRects(std::string_view function, const std::vector<CGRect>& rects) {
  auto array = CArray(rects);
  Call<void(const void*, size_t)>(function, array->Data(), rects.size());
}

// Angles are in radians. The direction flag is narrowed from 64 bits to the C int the native
// function takes. On an empty wrapper the call does nothing, as with the other path-building
// members.
void CGContext::AddArc(double x, double y, double radius, double startAngle, double endAngle, int64_t clockwise) {
  if (*this)
    Call<void(double, double, double, double, double, int)>("CGContextAddArc", x, y, radius, startAngle, endAngle,
                                                            NativeInteger<int32_t>(clockwise, "CGContextAddArc"));
}
// The arc is fitted between two tangent lines: from the current point to (x1, y1), and from there
// to (x2, y2). It therefore needs a current point, set by an earlier MoveToPoint or segment.
void CGContext::AddArcToPoint(double x1, double y1, double x2, double y2, double radius) {
  if (*this) Call<void(double, double, double, double, double)>("CGContextAddArcToPoint", x1, y1, x2, y2, radius);
}
void CGContext::AddCurveToPoint(double cp1x, double cp1y, double cp2x, double cp2y, double x, double y) {
  if (*this)
    Call<void(double, double, double, double, double, double)>("CGContextAddCurveToPoint", cp1x, cp1y, cp2x, cp2y,
                                                               x, y);
}
void CGContext::AddEllipseInRect(const CGRect& rect) {
  if (*this) Call<void(CGRect)>("CGContextAddEllipseInRect", rect);
}
// An empty list is dropped here, so the current path and its current point stay as they were.
void CGContext::AddLines(const std::vector<CGPoint>& points) {
  if (*this && !points.empty()) CallWithPoints("CGContextAddLines", points);
}
void CGContext::AddLineToPoint(double x, double y) {
  if (*this) Call<void(double, double)>("CGContextAddLineToPoint", x, y);
}
// The validity test has to come before Reference(), which dereferences the path; a path that fails
// it adds nothing.
void CGContext::AddPath(const fw::Ref<CGPath>& path) {
  if (*this && IsValid(path)) Call<void(const void*)>("CGContextAddPath", path->Reference());
}
void CGContext::AddQuadCurveToPoint(double cpx, double cpy, double x, double y) {
  if (*this) Call<void(double, double, double, double)>("CGContextAddQuadCurveToPoint", cpx, cpy, x, y);
}
void CGContext::AddRect(const CGRect& rect) {
  if (*this) Call<void(CGRect)>("CGContextAddRect", rect);
}
void CGContext::AddRects(const std::vector<CGRect>& rects) {
  if (*this && !rects.empty()) CallWithRects("CGContextAddRects", rects);
}
void CGContext::BeginPath() {
  if (*this) Call<void()>("CGContextBeginPath");
}
void CGContext::ClosePath() {
  if (*this) Call<void()>("CGContextClosePath");
}
void CGContext::MoveToPoint(double x, double y) {
  if (*this) Call<void(double, double)>("CGContextMoveToPoint", x, y);
}
// The path becomes the outline that stroking would paint, using the line width, joins, caps and
// dashes set at this moment, so those must be set first.
void CGContext::ReplacePathWithStrokedPath() {
  if (*this) Call<void()>("CGContextReplacePathWithStrokedPath");
}

// An empty wrapper answers false, so false alone does not prove that there is a path.
bool CGContext::IsPathEmpty() const { return *this && Call<bool()>("CGContextIsPathEmpty"); }
// Without a context the answer is the exported null rectangle, read afresh from the bundle.
CGRect CGContext::PathBoundingBox() const {
  return *this ? Call<CGRect()>("CGContextGetPathBoundingBox") : CGRectNull();
}
bool CGContext::PathContainsPoint(const CGPoint& point, CGPathDrawingMode mode) const {
  return *this && Call<bool(CGPoint, int32_t)>("CGContextPathContainsPoint", point,
                                               NativeInteger<int32_t>(mode, "CGContextPathContainsPoint"));
}
// Without a context this gives (0, 0), which a caller cannot tell from a current point that really
// lies at the origin.
CGPoint CGContext::PathCurrentPoint() const {
  return *this ? Call<CGPoint()>("CGContextGetPathCurrentPoint") : CGPointMake(0, 0);
}

void CGContext::Clear(const CGRect& rect) {
  if (*this) Call<void(CGRect)>("CGContextClearRect", rect);
}
// The enumerators cross as their own numbers, Fill as 0 up to EOFillStroke as 4, so their order in
// the header must not change. Painting uses up the current path; a caller who needs the shape
// again has to build it again.
void CGContext::DrawPath(CGPathDrawingMode mode) {
  if (*this) Call<void(int32_t)>("CGContextDrawPath", NativeInteger<int32_t>(mode, "CGContextDrawPath"));
}
void CGContext::EOFillPath() {
  if (*this) Call<void()>("CGContextEOFillPath");
}
void CGContext::FillEllipseInRect(const CGRect& rect) {
  if (*this) Call<void(CGRect)>("CGContextFillEllipseInRect", rect);
}
void CGContext::FillPath() {
  if (*this) Call<void()>("CGContextFillPath");
}
void CGContext::FillRect(const CGRect& rect) {
  if (*this) Call<void(CGRect)>("CGContextFillRect", rect);
}
// Unlike AddRects, this has no test for an empty list: the native call is still made, with a count
// of 0.
void CGContext::FillRects(const std::vector<CGRect>& rects) {
  if (*this) CallWithRects("CGContextFillRects", rects);
}
void CGContext::StrokeEllipseInRect(const CGRect& rect) {
  if (*this) Call<void(CGRect)>("CGContextStrokeEllipseInRect", rect);
}
// Points are taken in pairs, each pair a separate line: four points draw two segments with no line
// between the second and the third.
void CGContext::StrokeLineSegments(const std::vector<CGPoint>& points) {
  if (*this) CallWithPoints("CGContextStrokeLineSegments", points);
}
void CGContext::StrokePath() {
  if (*this) Call<void()>("CGContextStrokePath");
}
void CGContext::StrokeRect(const CGRect& rect) {
  if (*this) Call<void(CGRect)>("CGContextStrokeRect", rect);
}
// A width of zero or less draws nothing, and neither does a NaN, since the comparison is then
// false.
void CGContext::StrokeRect(const CGRect& rect, double width) {
  if (*this && width > 0) Call<void(CGRect, double)>("CGContextStrokeRectWithWidth", rect, width);
}
// The image is scaled to fill the rectangle, so callers who want it unscaled pass its own pixel
// size, as CGImage::CreateMask does.
void CGContext::DrawImage(const fw::Ref<CGImage>& image, const CGRect& rect) {
  if (image) Call<void(CGRect, const void*)>("CGContextDrawImage", rect, image->Reference());
}
void CGContext::DrawPDFPage(const fw::Ref<CGPDFPage>& page) {
  if (*this && IsValid(page)) Call<void(const void*)>("CGContextDrawPDFPage", page->Reference());
}
void CGContext::DrawShading(const fw::Ref<CGShading>& shading) {
  if (*this && IsValid(shading)) Call<void(const void*)>("CGContextDrawShading", shading->Reference());
}

// Clipping intersects the current clip with the path and then clears the path. The clip can only
// shrink this way; to widen it again, call SaveGState before and RestoreGState after.
void CGContext::Clip() {
  if (*this) Call<void()>("CGContextClip");
}
void CGContext::EOClip() {
  if (*this) Call<void()>("CGContextEOClip");
}
CGRect CGContext::ClipBoundingBox() const {
  return *this ? Call<CGRect()>("CGContextGetClipBoundingBox") : CGRectNull();
}
void CGContext::ClipToMask(const CGRect& rect, const fw::Ref<CGImage>& mask) {
  if (*this && IsValid(mask)) Call<void(CGRect, const void*)>("CGContextClipToMask", rect, mask->Reference());
}
void CGContext::ClipToRect(const CGRect& rect) {
  if (*this) Call<void(CGRect)>("CGContextClipToRect", rect);
}
// An empty list leaves the clip as it is instead of clipping everything away.
void CGContext::ClipToRects(const std::vector<CGRect>& rects) {
  if (*this && !rects.empty()) CallWithRects("CGContextClipToRects", rects);
}

} // namespace CoreGraphics
