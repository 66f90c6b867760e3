#pragma once
// CoreGraphics::CGContext: a CoreGraphics drawing context. Paths, painting
// and clipping (CGContextPaths.cpp); graphics state, transforms, colours,
// patterns, text, layers and flushing (CGContextState.cpp). Concrete contexts
// are CGBitmapContext and CGContextGraphicsPort.
//
// Most members do nothing (and answer their default) on a context that holds
// no reference; DrawImage and the members marked "unguarded" hand the C
// layer a null context instead, which it ignores.
#include <cstdint>
#include <string_view>
#include <vector>

#include "bridge/Structures.h"
#include "coregraphics/CGGeometry.h"
#include "coregraphics/CGObject.h"
#include "framework/Color.h"

namespace CoreGraphics {

class CGColor;
class CGFont;
class CGImage;
class CGPath;
class CGPattern;
class CGPDFPage;
class CGShading;

class CGContext : public CGObject {
public:
  CGContext(CoreFoundation::CFTypeRef ref, bool owned) : CGObject(ref, owned, ClassID()) {}

  static uint64_t ClassID();

  // Path construction. AddLines, AddRects (and ClipToRects) do nothing for no elements.
  virtual void AddArc(double x, double y, double radius, double startAngle, double endAngle, int64_t clockwise);
  virtual void AddArcToPoint(double x1, double y1, double x2, double y2, double radius);
  virtual void AddCurveToPoint(double cp1x, double cp1y, double cp2x, double cp2y, double x, double y);
  virtual void AddEllipseInRect(const CGRect& rect);
  virtual void AddLines(const std::vector<CGPoint>& points);
  virtual void AddLineToPoint(double x, double y);
  // An absent path adds nothing.
  virtual void AddPath(const fw::Ref<CGPath>& path);
  virtual void AddQuadCurveToPoint(double cpx, double cpy, double x, double y);
  virtual void AddRect(const CGRect& rect);
  virtual void AddRects(const std::vector<CGRect>& rects);
  virtual void BeginPath();
  virtual void ClosePath();
  virtual void MoveToPoint(double x, double y);
  virtual void ReplacePathWithStrokedPath();

  // Path queries; an empty context answers false, CGRectNull and (0, 0).
  virtual bool IsPathEmpty() const;
  virtual CGRect PathBoundingBox() const;
  virtual bool PathContainsPoint(const CGPoint& point, CGPathDrawingMode mode) const;
  virtual CGPoint PathCurrentPoint() const;

  // Painting. FillRects and StrokeLineSegments call the layer also for no elements.
  virtual void Clear(const CGRect& rect);
  virtual void DrawPath(CGPathDrawingMode mode);
  virtual void EOFillPath();
  virtual void FillEllipseInRect(const CGRect& rect);
  virtual void FillPath();
  virtual void FillRect(const CGRect& rect);
  virtual void FillRects(const std::vector<CGRect>& rects);
  virtual void StrokeEllipseInRect(const CGRect& rect);
  // The points pair up as segments; an odd count is passed as it is.
  virtual void StrokeLineSegments(const std::vector<CGPoint>& points);
  virtual void StrokePath();
  // Overloads: a subclass overriding one adds `using CGContext::StrokeRect;` to keep the others.
  virtual void StrokeRect(const CGRect& rect);
  // A width of 0 or less draws nothing.
  virtual void StrokeRect(const CGRect& rect, double width);
  // Unguarded; a Nil image draws nothing, an empty one is passed as null.
  virtual void DrawImage(const fw::Ref<CGImage>& image, const CGRect& rect);
  // Absent pages and shadings draw nothing.
  virtual void DrawPDFPage(const fw::Ref<CGPDFPage>& page);
  virtual void DrawShading(const fw::Ref<CGShading>& shading);

  // Clipping; an absent mask clips nothing.
  virtual void Clip();
  virtual void EOClip();
  virtual CGRect ClipBoundingBox() const;
  virtual void ClipToMask(const CGRect& rect, const fw::Ref<CGImage>& mask);
  virtual void ClipToRect(const CGRect& rect);
  virtual void ClipToRects(const std::vector<CGRect>& rects);

  // Graphics state. Unguarded: the blend mode, line attributes and dash,
  // rendering intent, antialiasing, font smoothing and interpolation.
  virtual void SaveGState();
  virtual void RestoreGState();
  virtual void SetAlpha(double alpha);
  virtual void SetBlendMode(CGBlendMode mode);
  virtual void SetFlatness(double flatness);
  virtual void SetLineCap(CGLineCap cap);
  virtual void SetLineJoin(CGLineJoin join);
  virtual void SetLineWidth(double width);
  virtual void SetMiterLimit(double limit);
  // Passes at most the lengths there are (min(count, lengths)); no lengths
  // pass null and 0, which turns dashing off.
  virtual void SetLineDash(double phase, const std::vector<double>& lengths, uint32_t count);
  virtual void SetRenderingIntent(CGColorRenderingIntent intent);
  virtual void SetSAllowsAntialiasing(bool allows);
  virtual void SetShouldAntialias(bool should);
  virtual void SetShouldSmoothFonts(bool should);
  // Overloads: a subclass overriding one adds `using CGContext::SetShadow;` to keep the others.
  virtual void SetShadow(const CGSize& offset, double blur);
  // An absent colour sets a shadow with no colour.
  virtual void SetShadow(const CGSize& offset, double blur, const fw::Ref<CGColor>& color);
  CGInterpolationQuality InterpolationQuality() const;
  void SetInterpolationQuality(CGInterpolationQuality quality);

  // Transforms; the CTM of an empty context is CGAffineTransformIdentity, its
  // conversions the zero rectangle.
  virtual void ConcatCTM(const CGAffineTransform& transform);
  virtual CGAffineTransform CTM() const;
  virtual void RotateCTM(double angle);
  virtual void ScaleCTM(double sx, double sy);
  virtual void TranslateCTM(double tx, double ty);
  virtual Cocoa::NSRect ConvertToDeviceSpace(const Cocoa::NSRect& rect) const;
  virtual Cocoa::NSRect ConvertToUserSpace(const Cocoa::NSRect& rect) const;

  // Colours and patterns. Absent colours set nothing. The framework colours
  // are unguarded and give their red, green and blue bytes (not their own
  // transparency) with the alpha given.
  // Overloads: a subclass overriding one adds `using CGContext::SetFillColor;` to keep the others.
  virtual void SetFillColor(const fw::Ref<CGColor>& color);
  virtual void SetFillColor(fw::Color color, double alpha);
  // Overloads: a subclass overriding one adds `using CGContext::SetStrokeColor;` to keep the others.
  virtual void SetStrokeColor(const fw::Ref<CGColor>& color);
  virtual void SetStrokeColor(fw::Color color, double alpha);
  // Unguarded; no components set nothing, a Nil pattern raises
  // fw::NilObjectException. An uncoloured pattern reads four components
  // (red, green, blue, alpha), a coloured one only alpha: missing ones read
  // as 0 rather than past the caller's values.
  virtual void SetFillPattern(const fw::Ref<CGPattern>& pattern, const std::vector<double>& components);
  virtual void SetStrokePattern(const fw::Ref<CGPattern>& pattern, const std::vector<double>& components);
  virtual void SetPatternPhase(const CGSize& phase);

  // Text, all unguarded. A Nil font sets nothing. ShowText takes the text's
  // bytes as they are.
  virtual void SetFont(const fw::Ref<CGFont>& font);
  virtual void SetFontSize(double size);
  virtual void SetTextMatrix(const CGAffineTransform& matrix);
  virtual void SetTextPosition(double x, double y);
  virtual void ShowText(std::string_view text);

  // Layers and flushing.
  virtual void BeginTransparencyLayer();
  virtual void EndTransparencyLayer();
  virtual void Flush();

private:
  void CallWithPoints(std::string_view function, const std::vector<CGPoint>& points);
  void CallWithRects(std::string_view function, const std::vector<CGRect>& rects);
  void SetRGBColor(std::string_view function, fw::Color color, double alpha);
  void SetPattern(std::string_view function, const fw::Ref<CGPattern>& pattern, const std::vector<double>& components);
};

} // namespace CoreGraphics
