/*
 * Builds, measures and paints vector paths by sending messages to a native path object. Simple
 * calls go straight through, with float arguments widened to the native double. Three kinds of
 * input are prepared first: arcs pass AllFinite, and those given by angles also AnglesOfArc; point
 * arrays are fitted to what the native side reads or writes; dash patterns are converted and their
 * count limited. Methods that change the path are still const, because the native object changes
 * and not the wrapper. Static methods go to the class and deal with new paths, immediate drawing
 * or the shared defaults.
 */
#include "appkit/NSBezierPath.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "appkit/NSAffineTransform.h"
#include "framework/Exceptions.h"

namespace Cocoa {

namespace {

// Points the native path reads for its largest element (a curve).
constexpr size_t CurvePoints = 3;

// An arc with a number that is none, or is infinite, adds nothing: GNUstep
// would turn round it for ever, the path growing.
bool AllFinite(std::initializer_list<double> numbers) {
  // Tests for NaN and both infinities at once. Callers list the coordinates, radius and angles
  // together, floats widening to double without loss.
  return std::all_of(numbers.begin(), numbers.end(), [](double number) { return std::isfinite(number); });
}

// Angles in degrees, ready for the native arc methods. The start lies strictly between -360 and
// 360; the end is not reduced, since its distance from the start carries the length of the arc.
struct ArcAngles {
  double start, end;
};

// The same arc in angles GNUstep draws at once. It moves the end angle a
// whole turn at a time until it lies past the start (before it when
// clockwise), and then draws a quarter turn at a time from the start: for a
// huge angle either takes nearly for ever. Here the start goes within one
// turn, the end where GNUstep would move it, and whole turns beyond cairo's
// 65536 (which the CoreGraphics arcs keep too) are dropped.
ArcAngles AnglesOfArc(double start, double end, bool clockwise) {
  constexpr double kTurn = 360, kMostTurns = 65536;
  double sweep = end - start;
  // True when the end lies on the wrong side of the start for the direction. Counterclockwise from
  // 350 to 10 the sweep is -340; one turn is added, giving 20 and the angles 350 and 370.
  // Clockwise from 10 to 350 it is 340, which becomes -20 and the angles 10 and -10.
  if (clockwise ? sweep > 0 : sweep < 0) {
    sweep = std::fmod(sweep, kTurn);
    // Tested again because fmod may leave zero. From 720 to 0 counterclockwise the sweep of -720
    // is two whole turns, and the arc stays without length instead of becoming a full circle.
    if (clockwise ? sweep > 0 : sweep < 0) sweep += clockwise ? -kTurn : kTurn;
  }
  // The limit is 360 * 65536 = 23592960 degrees. A sweep of 23593410 is cut to 23592960 + 90 =
  // 23593050, so the arc still ends in the same direction from the center; copysign keeps the sign
  // of a clockwise sweep.
  if (std::fabs(sweep) > kTurn * kMostTurns)
    sweep = std::copysign(kTurn * kMostTurns + std::fmod(std::fabs(sweep), kTurn), sweep);
  // Only the start is reduced, and the end is rebuilt from the sweep. Reducing both would lose
  // whole turns: 0 to 720 would become 0 to 0. fmod keeps the sign, so -725 becomes -5.
  const double from = std::fmod(start, kTurn);
  return {from, from + sweep};
}

// The points an element of that kind has: a curve its two control points
// and its end, a move or a line its end, a closing none.
size_t PointsOf(NSBezierPath::NSBezierPathElement element) {
  constexpr int64_t MoveTo = 0, LineTo = 1, CurveTo = 2;
  switch (static_cast<int64_t>(element)) {
  case MoveTo:
  case LineTo: return 1;
  case CurveTo: return CurvePoints;
  // Covers the closing element and any value not named above, so elementAtIndex reports no points
  // for them.
  default: return 0;
  }
}

// For paths that the native side answers without giving ownership, hence the false. The wrapper is
// made without a test for a nil id.
fw::Ref<NSBezierPath> Wrapped(id path) { return fw::New<NSBezierPath>(path, false); }

} // namespace

Class NSBezierPath::ClassRef() { return CachedClass<"NSBezierPath">(); }

fw::Ref<NSBezierPath> NSBezierPath::bezierPath() {
  return WrapBorrowed<NSBezierPath>(Cocoa::Send<id>(ClassRef(), "bezierPath"));
}
fw::Ref<NSBezierPath> NSBezierPath::bezierPathWithRect(const NSRect& rect) {
  return Wrapped(Cocoa::Send<id>(ClassRef(), "bezierPathWithRect:", rect));
}
fw::Ref<NSBezierPath> NSBezierPath::bezierPathWithOvalInRect(const NSRect& rect) {
  return Wrapped(Cocoa::Send<id>(ClassRef(), "bezierPathWithOvalInRect:", rect));
}
fw::Ref<NSBezierPath> NSBezierPath::bezierPathWithRoundedRect(const NSRect& rect, float xRadius, float yRadius) {
  // The native radii are CGFloat, a double on 64-bit systems, so the floats are widened
  // explicitly, as they are in the other calls that take lengths or angles.
  return Wrapped(Cocoa::Send<id>(ClassRef(), "bezierPathWithRoundedRect:xRadius:yRadius:", rect, double(xRadius),
                                 double(yRadius)));
}
fw::Ref<NSBezierPath> NSBezierPath::bezierPathByFlatteningPath() const {
  return Wrapped(Send<id>("bezierPathByFlatteningPath"));
}
fw::Ref<NSBezierPath> NSBezierPath::bezierPathByReversingPath() const {
  return Wrapped(Send<id>("bezierPathByReversingPath"));
}

void NSBezierPath::moveToPoint(const NSPoint& point) const { Send<void>("moveToPoint:", point); }
void NSBezierPath::linetoPoint(const NSPoint& point) const { Send<void>("lineToPoint:", point); }
// The end point comes first here and the control points after it. The point lists of
// elementAtIndex and setAssociatedPoints use the other order: both control points, then the end.
void NSBezierPath::curveToPoint(const NSPoint& end, const NSPoint& control1, const NSPoint& control2) const {
  Send<void>("curveToPoint:controlPoint1:controlPoint2:", end, control1, control2);
}
// The offsets count from the current point: at (10, 10) an offset of (5, 0) leads to (15, 10). The
// path must therefore already have a current point.
void NSBezierPath::relativeMoveToPoint(const NSPoint& point) const { Send<void>("relativeMoveToPoint:", point); }
void NSBezierPath::relativeLinetoPoint(const NSPoint& point) const { Send<void>("relativeLineToPoint:", point); }
void NSBezierPath::relativeCurveToPoint(const NSPoint& end, const NSPoint& control1, const NSPoint& control2) const {
  Send<void>("relativeCurveToPoint:controlPoint1:controlPoint2:", end, control1, control2);
}
void NSBezierPath::closePath() const { Send<void>("closePath"); }
void NSBezierPath::removeAllPoints() const { Send<void>("removeAllPoints"); }

void NSBezierPath::appendBezierPath(const fw::Ref<NSBezierPath>& path) const {
  if (!path) throw fw::NilObjectException();
  Send<void>("appendBezierPath:", path->Id());
}
void NSBezierPath::appendBezierPathWithRect(const NSRect& rect) const { Send<void>("appendBezierPathWithRect:", rect); }
void NSBezierPath::appendBezierPathWithOvalinRect(const NSRect& rect) const {
  Send<void>("appendBezierPathWithOvalInRect:", rect);
}
void NSBezierPath::appendBezierPathWithRoundedRect(const NSRect& rect, float xRadius, float yRadius) const {
  Send<void>("appendBezierPathWithRoundedRect:xRadius:yRadius:", rect, double(xRadius), double(yRadius));
}
void NSBezierPath::appendBezierPathWithArcFromPointtoPoint(const NSPoint& from, const NSPoint& to, float radius) const {
  // This arc is given by points and not by angles, so the finite test is all the preparation it
  // needs. A refused arc leaves the path unchanged.
  if (!AllFinite({from.x, from.y, to.x, to.y, radius})) return;
  Send<void>("appendBezierPathWithArcFromPoint:toPoint:radius:", from, to, double(radius));
}
void NSBezierPath::appendBezierPathWithArcWithCenter(const NSPoint& center, float radius, float startAngle,
                                                     float endAngle) const {
  if (!AllFinite({center.x, center.y, radius, startAngle, endAngle})) return;
  // Passes false because the native method without a direction draws counterclockwise, so the end
  // has to lie past the start.
  const ArcAngles angles = AnglesOfArc(startAngle, endAngle, false);
  Send<void>("appendBezierPathWithArcWithCenter:radius:startAngle:endAngle:", center, double(radius), angles.start,
             angles.end);
}
void NSBezierPath::appendBezierPathWithArcWithCenter(const NSPoint& center, float radius, float startAngle,
                                                     float endAngle, bool clockwise) const {
  if (!AllFinite({center.x, center.y, radius, startAngle, endAngle})) return;
  // The same direction must go to AnglesOfArc and to the message. Angles 10 and -10 prepared for a
  // clockwise arc of 20 degrees would give one of 340 if drawn counterclockwise.
  const ArcAngles angles = AnglesOfArc(startAngle, endAngle, clockwise);
  Send<void>("appendBezierPathWithArcWithCenter:radius:startAngle:endAngle:clockwise:", center, double(radius),
             angles.start, angles.end, clockwise);
}

void NSBezierPath::appendBezierPathWithPoints(const std::vector<NSPoint>& points, int64_t count) const {
  const auto available = int64_t(points.size());
  // A count that is too large, zero or negative means all points. With 4 points, 9 and 0 both
  // become 4, while 2 stays 2. The native method therefore never reads past the vector.
  if (available < count || count < 1) count = available;
  Send<void>("appendBezierPathWithPoints:count:", static_cast<const void*>(points.data()), count);
}

void NSBezierPath::setAssociatedPoints(const std::vector<NSPoint>& points, int64_t index) const {
  std::vector<NSPoint> padded = points;
  // The native method gets no length and reads three points if the element is a curve. Shorter
  // lists are filled up with zero points in a copy, which leaves the caller's vector alone.
  if (padded.size() < CurvePoints) padded.resize(CurvePoints);
  Send<void>("setAssociatedPoints:atIndex:", static_cast<const void*>(padded.data()), index);
}

void NSBezierPath::transform(const fw::Ref<NSAffineTransform>& transform) const {
  if (!transform) throw fw::NilObjectException();
  Send<void>("transformUsingAffineTransform:", transform->ConvertedId());
}

void NSBezierPath::appendBezierPathWithPackedGlyphs(const NSRect&) const {}
void NSBezierPath::appendBezierWithGlyph(const fw::Ref<NSBezierPath>&) const {}
void NSBezierPath::appendBezierWithGlyphinFont(const fw::Ref<NSBezierPath>&) const {}
void NSBezierPath::appendBezierWithGlyphs(const fw::Ref<NSBezierPath>&) const {}
void NSBezierPath::appendBezierWithGlyphsinFont(const fw::Ref<NSBezierPath>&) const {}
void NSBezierPath::appendBezierWithPackedGlyphs(const fw::Ref<NSBezierPath>&) const {}

NSRect NSBezierPath::bounds() const { return Send<NSRect>("bounds"); }
// Takes in the control points of curves too, so it can be larger than bounds, which follows the
// drawn outline.
NSRect NSBezierPath::controlPointBounds() const { return Send<NSRect>("controlPointBounds"); }
NSPoint NSBezierPath::currentPoint() const { return Send<NSPoint>("currentPoint"); }
bool NSBezierPath::containsPoint(const NSPoint& point) const { return Send<bool>("containsPoint:", point); }
bool NSBezierPath::isEmpty() const { return Send<bool>("isEmpty"); }
int64_t NSBezierPath::elementCount() const { return Send<int64_t>("elementCount"); }
NSBezierPath::NSBezierPathElement NSBezierPath::elementAtIndex(int64_t index) const {
  return Send<NSBezierPathElement>("elementAtIndex:", index);
}
NSBezierPath::NSBezierPathElement NSBezierPath::elementAtIndex(int64_t index, std::vector<NSPoint>& points) const {
  // The native method writes as many points as the element has and is not told the size of the
  // buffer, so there is always room for a curve.
  NSPoint written[CurvePoints] = {};
  const auto element = Send<NSBezierPathElement>("elementAtIndex:associatedPoints:", index, static_cast<void*>(written));
  // Copies only the points that belong to the element and replaces what the caller's vector held:
  // three for a curve, one for a move or a line, none for a closing.
  points.assign(written, written + PointsOf(element));
  return element;
}

void NSBezierPath::fill() const { Send<void>("fill"); }
void NSBezierPath::stroke() const { Send<void>("stroke"); }
// addClip narrows the current clipping region to its overlap with the path, whereas setClip
// replaces the region. Both last until the graphics state is restored.
void NSBezierPath::addClip() const { Send<void>("addClip"); }
void NSBezierPath::setClip() const { Send<void>("setClip"); }
void NSBezierPath::fillRect(const NSRect& rect) { Cocoa::Send<void>(ClassRef(), "fillRect:", rect); }
void NSBezierPath::strokeRect(const NSRect& rect) { Cocoa::Send<void>(ClassRef(), "strokeRect:", rect); }
void NSBezierPath::clipRect(const NSRect& rect) { Cocoa::Send<void>(ClassRef(), "clipRect:", rect); }
void NSBezierPath::strokeLine(const NSPoint& from, const NSPoint& to) {
  Cocoa::Send<void>(ClassRef(), "strokeLineFromPoint:toPoint:", from, to);
}

void NSBezierPath::setLineDash(const std::vector<float>& pattern, int64_t count, float phase) const {
  const std::vector<double> lengths(pattern.begin(), pattern.end());
  // Unlike appendBezierPathWithPoints, a count of zero or less is kept as zero, which means a
  // solid line. For a pattern of 2 lengths, 5 becomes 2 and -1 becomes 0.
  count = std::clamp<int64_t>(count, 0, int64_t(lengths.size()));
  Send<void>("setLineDash:count:phase:", static_cast<const void*>(lengths.data()), count, double(phase));
}

void NSBezierPath::getLineDash(std::vector<float>& pattern, int64_t& count, float& phase) const {
  // Asks twice: the first call, with no buffer, only learns how many lengths there are, and the
  // second fetches them into a vector of that size.
  int64_t elements = 0;
  double nativePhase = 0;
  Send<void>("getLineDash:count:phase:", static_cast<void*>(nullptr), static_cast<void*>(&elements),
             static_cast<void*>(&nativePhase));
  // The phase comes back only with a buffer, so there is always one.
  std::vector<double> lengths(size_t(std::max<int64_t>(elements, 1)));
  Send<void>("getLineDash:count:phase:", static_cast<void*>(lengths.data()), static_cast<void*>(&elements),
             static_cast<void*>(&nativePhase));
  // Drops the spare slot again. For a solid line the vector had one element to receive the phase,
  // but the caller gets an empty pattern and a count of 0.
  lengths.resize(size_t(std::max<int64_t>(elements, 0)));
  pattern.assign(lengths.begin(), lengths.end());
  count = elements;
  phase = float(nativePhase);
}

float NSBezierPath::Flatness() const { return float(Send<double>("flatness")); }
void NSBezierPath::SetFlatness(float flatness) {
  // NaN is ignored and the old flatness stays; SetDefaultFlatness treats it the same way.
  if (!std::isnan(flatness)) Send<void>("setFlatness:", double(flatness));
}
NSBezierPath::NSLineCapStyle NSBezierPath::LineCapStyle() const { return Send<NSLineCapStyle>("lineCapStyle"); }
void NSBezierPath::SetLineCapStyle(NSLineCapStyle style) { Send<void>("setLineCapStyle:", style); }
NSBezierPath::NSLineJoinStyle NSBezierPath::LineJoinStyle() const { return Send<NSLineJoinStyle>("lineJoinStyle"); }
void NSBezierPath::SetLineJoinStyle(NSLineJoinStyle style) { Send<void>("setLineJoinStyle:", style); }
// Values are stored as double and read back as float. A width set through SetLineWidth returns
// unchanged, since every float fits exactly in a double.
float NSBezierPath::LineWidth() const { return float(Send<double>("lineWidth")); }
void NSBezierPath::SetLineWidth(float width) { Send<void>("setLineWidth:", double(width)); }
float NSBezierPath::MiterLimit() const { return float(Send<double>("miterLimit")); }
void NSBezierPath::SetMiterLimit(float limit) { Send<void>("setMiterLimit:", double(limit)); }
NSBezierPath::NSWindingRule NSBezierPath::WindingRule() const { return Send<NSWindingRule>("windingRule"); }
void NSBezierPath::SetWindingRule(NSWindingRule rule) { Send<void>("setWindingRule:", rule); }

// From here on the messages go to the class, so a change affects the whole program and not one
// path. Code that needs a setting for a single path should use the instance setter instead.
float NSBezierPath::defaultFlatness() { return float(Cocoa::Send<double>(ClassRef(), "defaultFlatness")); }
void NSBezierPath::SetDefaultFlatness(float flatness) {
  if (!std::isnan(flatness)) Cocoa::Send<void>(ClassRef(), "setDefaultFlatness:", double(flatness));
}
NSBezierPath::NSLineCapStyle NSBezierPath::defaultLineCapStyle() {
  return Cocoa::Send<NSLineCapStyle>(ClassRef(), "defaultLineCapStyle");
}
void NSBezierPath::SetDefaultLineCapStyle(NSLineCapStyle style) {
  Cocoa::Send<void>(ClassRef(), "setDefaultLineCapStyle:", style);
}
NSBezierPath::NSLineJoinStyle NSBezierPath::defaultLineJoinStyle() {
  return Cocoa::Send<NSLineJoinStyle>(ClassRef(), "defaultLineJoinStyle");
}
void NSBezierPath::SetDefaultLineJoinStyle(NSLineJoinStyle style) {
  Cocoa::Send<void>(ClassRef(), "setDefaultLineJoinStyle:", style);
}
float NSBezierPath::defaultLineWidth() { return float(Cocoa::Send<double>(ClassRef(), "defaultLineWidth")); }
void NSBezierPath::SetDefaultLineWidth(float width) {
  Cocoa::Send<void>(ClassRef(), "setDefaultLineWidth:", double(width));
}
float NSBezierPath::defaultMiterLimit() { return float(Cocoa::Send<double>(ClassRef(), "defaultMiterLimit")); }
void NSBezierPath::SetDefaultMiterLimit(float limit) {
  Cocoa::Send<void>(ClassRef(), "setDefaultMiterLimit:", double(limit));
}
NSBezierPath::NSWindingRule NSBezierPath::defaultWindingRule() {
  return Cocoa::Send<NSWindingRule>(ClassRef(), "defaultWindingRule");
}
void NSBezierPath::SetDefaultWindingRule(NSWindingRule rule) {
  Cocoa::Send<void>(ClassRef(), "setDefaultWindingRule:", rule);
}

} // namespace Cocoa
