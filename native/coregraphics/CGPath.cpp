// Immutable paths and their builder: elements kept in user space.
#include <cmath>

#include "native/coregraphics/CGInternal.h"

namespace lwcg {

// Builds, copies, compares and measures paths held as a list of elements with up to three points
// each. The builders apply the caller's optional transform as points go in, and all of them store
// through one append helper, so later queries see final coordinates. Bounds, rectangle and
// equality answers come straight from that list. The hit test instead replays it into a scratch
// cairo context, whose current matrix transforms the points as they are added.
void Path::AppendTo(cairo_t* cr) const {
  for (const Element& e : elements) {
    switch (e.kind) {
    case kMove: cairo_move_to(cr, e.points[0].x, e.points[0].y); break;
    case kLine: cairo_line_to(cr, e.points[0].x, e.points[0].y); break;
    case kCurve:
      cairo_curve_to(cr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x, e.points[2].y);
      break;
    case kClose: cairo_close_path(cr); break;
    }
  }
}

} // namespace lwcg

using namespace lwcg;

namespace {

// A null transform means identity. With a and d of 2, tx of 10 and the rest 0, (3, 4) becomes (16,
// 8).
CGPoint Apply(const CGAffineTransform* m, CGFloat x, CGFloat y) {
  if (m == nullptr) return {x, y};
  return {m->a * x + m->c * y + m->tx, m->b * x + m->d * y + m->ty};
}

// The point the next element starts from: the last element's end, or the
// start of the closed subpath.
CGPoint CurrentPoint(const Path& path) {
  // An empty path reports (0, 0). The whole list is walked on each call, so the cost grows with
  // the path.
  CGPoint subpathStart{}, current{};
  for (const Path::Element& e : path.elements) {
    switch (e.kind) {
    case Path::kMove: subpathStart = current = e.points[0]; break;
    case Path::kLine: current = e.points[0]; break;
    case Path::kCurve: current = e.points[2]; break;
    // After a move to (1, 1), a line to (5, 1) and a close, the current point is (1, 1) again.
    case Path::kClose: current = subpathStart; break;
    }
  }
  return current;
}

void Append(CGMutablePathRef path, Path::Kind kind, std::initializer_list<CGPoint> points) {
  auto* p = Get<Path>(path);
  if (p == nullptr) return;
  // Unused point slots are zeroed because CGPathEqualToPath compares all three, whatever the kind.
  Path::Element element{kind, {}};
  size_t i = 0;
  for (CGPoint point : points) element.points[i++] = point;
  p->elements.push_back(element);
}

// A scratch cairo context for geometric questions.
cairo_t* ScratchContext() {
  // One pixel is enough: cairo's fill test ignores the surface's size and clip.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  // The context holds its own reference to the surface, so destroying the context later frees
  // both.
  cairo_surface_destroy(surface);
  return cr;
}

// Takes corners in drawing order, with the first side either horizontal or vertical. (0, 0), (4,
// 0), (4, 3), (0, 3) passes the first form. Comparison is exact, so a slightly tilted shape fails,
// while a rectangle of zero width or height passes.
bool IsAxisRectangle(const CGPoint p[4]) {
  bool horizontalFirst = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
  bool verticalFirst = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
  return horizontalFirst || verticalFirst;
}

} // namespace

extern "C" {

CGMutablePathRef CGPathCreateMutable(void) { return Make<CGMutablePathRef>(new Path); }

// The elements are duplicated, so later additions to a mutable source do not show in the copy.
CGPathRef CGPathCreateCopy(CGPathRef path) {
  auto* p = Get<Path>(path);
  return p != nullptr ? Make<CGPathRef>(new Path(*p)) : nullptr;
}

void CGPathMoveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y) {
  Append(path, Path::kMove, {Apply(m, x, y)});
}

void CGPathAddLineToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y) {
  Append(path, Path::kLine, {Apply(m, x, y)});
}

void CGPathAddCurveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat cp1x, CGFloat cp1y,
                           CGFloat cp2x, CGFloat cp2y, CGFloat x, CGFloat y) {
  Append(path, Path::kCurve, {Apply(m, cp1x, cp1y), Apply(m, cp2x, cp2y), Apply(m, x, y)});
}

void CGPathAddQuadCurveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat cpx, CGFloat cpy,
                               CGFloat x, CGFloat y) {
  auto* p = Get<Path>(path);
  if (p == nullptr) return;
  // The current point is already stored in final coordinates; only the new points go through m.
  CGPoint p0 = CurrentPoint(*p), cp = Apply(m, cpx, cpy), end = Apply(m, x, y);
  // A quadratic equals a cubic whose control points lie two thirds of the way from each end to the
  // single control point. From (0, 0) through (3, 3) to (6, 0), they are (2, 2) and (4, 2).
  CGPoint c1{p0.x + 2.0 / 3.0 * (cp.x - p0.x), p0.y + 2.0 / 3.0 * (cp.y - p0.y)};
  CGPoint c2{end.x + 2.0 / 3.0 * (cp.x - end.x), end.y + 2.0 / 3.0 * (cp.y - end.y)};
  Append(path, Path::kCurve, {c1, c2, end});
}

// Each corner is transformed separately, so a rotating or skewing transform stores a true
// parallelogram and not its bounds.
void CGPathAddRect(CGMutablePathRef path, const CGAffineTransform* m, CGRect r) {
  double x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
  Append(path, Path::kMove, {Apply(m, x0, y0)});
  Append(path, Path::kLine, {Apply(m, x1, y0)});
  Append(path, Path::kLine, {Apply(m, x1, y1)});
  Append(path, Path::kLine, {Apply(m, x0, y1)});
  Append(path, Path::kClose, {});
}

void CGPathCloseSubpath(CGMutablePathRef path) { Append(path, Path::kClose, {}); }

// A path holding just a move is not empty.
bool CGPathIsEmpty(CGPathRef path) {
  auto* p = Get<Path>(path);
  return p == nullptr || p->elements.empty();
}

bool CGPathIsRect(CGPathRef path, CGRect* rect) {
  auto* p = Get<Path>(path);
  if (p == nullptr) return false;
  const auto& e = p->elements;
  // move, three lines, an optional line back to the start, then close (or nothing).
  size_t n = e.size();
  if (n < 4 || e[0].kind != Path::kMove) return false;
  // Trailing parts are discounted by lowering n. Move, four lines and close count 6, then 5
  // without the close, then 4 if the last line returns to the start.
  if (e[n - 1].kind == Path::kClose) n--;
  if (n == 5 && e[4].kind == Path::kLine && e[4].points[0].x == e[0].points[0].x &&
      e[4].points[0].y == e[0].points[0].y)
    n--;
  if (n != 4) return false;
  CGPoint corners[4];
  for (size_t i = 0; i < 4; i++) {
    if (i > 0 && e[i].kind != Path::kLine) return false;
    corners[i] = e[i].points[0];
  }
  if (!IsAxisRectangle(corners)) return false;
  // Opposite corners are enough, and the result has a positive size whichever way the path was
  // drawn. When the answer is false, rect is left untouched.
  if (rect != nullptr) *rect = NormalisedRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
  return true;
}

// Curve control points count too, so the box can exceed the drawn shape: a curve from (0, 0)
// through (0, 10) and (10, 10) to (10, 0) rises only to 7.5, but the box is 10 high.
CGRect CGPathGetBoundingBox(CGPathRef path) {
  auto* p = Get<Path>(path);
  if (p == nullptr || p->elements.empty()) return NullRect();
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (const Path::Element& e : p->elements) {
    // A close has no points of its own; counting its zeroed slots would pull the box to the
    // origin.
    int count = e.kind == Path::kCurve ? 3 : e.kind == Path::kClose ? 0 : 1;
    for (int i = 0; i < count; i++) {
      minX = std::fmin(minX, e.points[i].x), maxX = std::fmax(maxX, e.points[i].x);
      minY = std::fmin(minY, e.points[i].y), maxY = std::fmax(maxY, e.points[i].y);
    }
  }
  return {{minX, minY}, {maxX - minX, maxY - minY}};
}

CGPoint CGPathGetCurrentPoint(CGPathRef path) {
  auto* p = Get<Path>(path);
  return p != nullptr ? CurrentPoint(*p) : CGPoint{0, 0};
}

bool CGPathContainsPoint(CGPathRef path, const CGAffineTransform* m, CGPoint point, bool eoFill) {
  auto* p = Get<Path>(path);
  if (p == nullptr || !IsFinite(point)) return false;
  cairo_t* cr = ScratchContext();
  if (m != nullptr) {
    cairo_matrix_t matrix = ToCairo(*m);
    // cairo puts a context into an error state when given a singular matrix, so this case is
    // answered early; such a path has no area to contain a point.
    if (!IsInvertible(matrix)) {
      cairo_destroy(cr);
      return false;
    }
    // Must come before AppendTo, because cairo transforms points at the moment they are added.
    cairo_set_matrix(cr, &matrix);
  }
  p->AppendTo(cr);
  cairo_identity_matrix(cr); // the transform moves the path, not the point
  cairo_set_fill_rule(cr, eoFill ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  bool inside = cairo_in_fill(cr, point.x, point.y);
  cairo_destroy(cr);
  return inside;
}

bool CGPathEqualToPath(CGPathRef path1, CGPathRef path2) {
  // The same pointer is equal without a look at the elements, which also makes two nulls equal.
  if (path1 == path2) return true;
  auto *p1 = Get<Path>(path1), *p2 = Get<Path>(path2);
  if (p1 == nullptr || p2 == nullptr || p1->elements.size() != p2->elements.size()) return false;
  for (size_t i = 0; i < p1->elements.size(); i++) {
    const auto &a = p1->elements[i], &b = p2->elements[i];
    if (a.kind != b.kind) return false;
    for (int j = 0; j < 3; j++)
      if (a.points[j].x != b.points[j].x || a.points[j].y != b.points[j].y) return false;
  }
  return true;
}

} // extern "C"
