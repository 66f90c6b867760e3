#pragma once
// Cocoa::NSBezierPath: a native bezier path; building it from moves, lines,
// curves, arcs, ovals, rectangles and points, asking it, drawing and
// clipping with it in the current context, its stroke attributes, dash
// pattern and the process-wide defaults. Non-geometric values are Singles,
// widened for the native doubles and narrowed back.
#include <cstdint>
#include <vector>

#include "bridge/NSObject.h"
#include "bridge/Structures.h"

namespace Cocoa {

class NSAffineTransform;

class NSBezierPath : public NSObject {
public:
  // The native element kinds, cap and join styles and winding rules,
  // passed through unchanged.
  enum class NSBezierPathElement : int64_t {};
  enum class NSLineCapStyle : int64_t {};
  enum class NSLineJoinStyle : int64_t {};
  enum class NSWindingRule : int64_t {};

  using NSObject::NSObject;

  // A new empty path, retained; Nil when the native class answers nil.
  static fw::Ref<NSBezierPath> bezierPath();
  // Always a wrapper, without an object when the native side answers nil.
  static fw::Ref<NSBezierPath> bezierPathWithRect(const NSRect& rect);
  static fw::Ref<NSBezierPath> bezierPathWithOvalInRect(const NSRect& rect);
  static fw::Ref<NSBezierPath> bezierPathWithRoundedRect(const NSRect& rect, float xRadius, float yRadius);
  virtual fw::Ref<NSBezierPath> bezierPathByFlatteningPath() const;
  virtual fw::Ref<NSBezierPath> bezierPathByReversingPath() const;

  virtual void moveToPoint(const NSPoint& point) const;
  virtual void linetoPoint(const NSPoint& point) const;
  virtual void curveToPoint(const NSPoint& end, const NSPoint& control1, const NSPoint& control2) const;
  virtual void relativeMoveToPoint(const NSPoint& point) const;
  virtual void relativeLinetoPoint(const NSPoint& point) const;
  virtual void relativeCurveToPoint(const NSPoint& end, const NSPoint& control1, const NSPoint& control2) const;
  virtual void closePath() const;
  virtual void removeAllPoints() const;
  // fw::NilObjectException for Nil, before anything is sent.
  virtual void appendBezierPath(const fw::Ref<NSBezierPath>& path) const;
  virtual void appendBezierPathWithRect(const NSRect& rect) const;
  virtual void appendBezierPathWithOvalinRect(const NSRect& rect) const;
  virtual void appendBezierPathWithRoundedRect(const NSRect& rect, float xRadius, float yRadius) const;
  virtual void appendBezierPathWithArcFromPointtoPoint(const NSPoint& from, const NSPoint& to, float radius) const;
  // Overloads: a subclass overriding one adds
  // `using NSBezierPath::appendBezierPathWithArcWithCenter;` to keep the others.
  virtual void appendBezierPathWithArcWithCenter(const NSPoint& center, float radius, float startAngle,
                                                 float endAngle) const;
  virtual void appendBezierPathWithArcWithCenter(const NSPoint& center, float radius, float startAngle,
                                                 float endAngle, bool clockwise) const;
  // The first `count` points; all of them for a count below 1 or above their number.
  virtual void appendBezierPathWithPoints(const std::vector<NSPoint>& points, int64_t count) const;
  // The native path reads up to three points: shorter lists are padded with zeros.
  virtual void setAssociatedPoints(const std::vector<NSPoint>& points, int64_t index) const;
  // fw::NilObjectException for Nil, before anything is sent.
  virtual void transform(const fw::Ref<NSAffineTransform>& transform) const;

  // Glyph paths are not available: these send nothing and change nothing.
  virtual void appendBezierPathWithPackedGlyphs(const NSRect& rect) const;
  virtual void appendBezierWithGlyph(const fw::Ref<NSBezierPath>& path) const;
  virtual void appendBezierWithGlyphinFont(const fw::Ref<NSBezierPath>& path) const;
  virtual void appendBezierWithGlyphs(const fw::Ref<NSBezierPath>& path) const;
  virtual void appendBezierWithGlyphsinFont(const fw::Ref<NSBezierPath>& path) const;
  virtual void appendBezierWithPackedGlyphs(const fw::Ref<NSBezierPath>& path) const;

  virtual NSRect bounds() const;
  virtual NSRect controlPointBounds() const;
  virtual NSPoint currentPoint() const;
  virtual bool containsPoint(const NSPoint& point) const;
  virtual bool isEmpty() const;
  virtual int64_t elementCount() const;
  // Overloads: a subclass overriding one adds `using NSBezierPath::elementAtIndex;` to keep the others.
  virtual NSBezierPathElement elementAtIndex(int64_t index) const;
  // The element's kind, and its points in place of those given (none for a closing).
  virtual NSBezierPathElement elementAtIndex(int64_t index, std::vector<NSPoint>& points) const;

  virtual void fill() const;
  virtual void stroke() const;
  virtual void addClip() const;
  virtual void setClip() const;
  static void fillRect(const NSRect& rect);
  static void strokeRect(const NSRect& rect);
  static void clipRect(const NSRect& rect);
  static void strokeLine(const NSPoint& from, const NSPoint& to);

  // The native side reads `count` lengths: the count is clamped to the pattern.
  virtual void setLineDash(const std::vector<float>& pattern, int64_t count, float phase) const;
  // The path's dash lengths, their number and the phase.
  virtual void getLineDash(std::vector<float>& pattern, int64_t& count, float& phase) const;

  float Flatness() const;
  // A flatness that is not a number is not set (here and as the default):
  // cairo would divide curves without end.
  void SetFlatness(float flatness);
  NSLineCapStyle LineCapStyle() const;
  void SetLineCapStyle(NSLineCapStyle style);
  NSLineJoinStyle LineJoinStyle() const;
  void SetLineJoinStyle(NSLineJoinStyle style);
  float LineWidth() const;
  void SetLineWidth(float width);
  float MiterLimit() const;
  void SetMiterLimit(float limit);
  NSWindingRule WindingRule() const;
  void SetWindingRule(NSWindingRule rule);

  static float defaultFlatness();
  static void SetDefaultFlatness(float flatness);
  static NSLineCapStyle defaultLineCapStyle();
  static void SetDefaultLineCapStyle(NSLineCapStyle style);
  static NSLineJoinStyle defaultLineJoinStyle();
  static void SetDefaultLineJoinStyle(NSLineJoinStyle style);
  static float defaultLineWidth();
  static void SetDefaultLineWidth(float width);
  static float defaultMiterLimit();
  static void SetDefaultMiterLimit(float limit);
  static NSWindingRule defaultWindingRule();
  static void SetDefaultWindingRule(NSWindingRule rule);

private:
  static Class ClassRef();
};

} // namespace Cocoa
